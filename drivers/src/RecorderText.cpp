/*
 * Copies fixed-width text fields into zero-ended buffers, cutting on a character boundary when the
 * buffer is too small.
 */
#include "RecorderText.h"

#include <cstring>

#include "drivers/CDevice.h"

namespace {

bool IsGbkLeadByte(uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The longest prefix of text[0, length) that ends on a character boundary.
size_t WholeCharacters(const uint8_t* text, size_t length) {
    size_t position = 0;
    while (position < length) {
        // With 4 bytes of room, one single-byte and two double-byte characters stop at 3, because
        // the last would need byte 5.
        const size_t step = IsGbkLeadByte(text[position]) ? 2 : 1;
        if (position + step > length)
            break;
        position += step;
    }
    return position;
}

}  // namespace

void CopyRecorderText(char* destination, size_t size, const uint8_t* field, size_t width) {
    if (size == 0)
        return;
    size_t length = 0;
    while (length < width && field[length] != 0)
        ++length;
    if (length > size - 1)
        length = WholeCharacters(field, size - 1);
    std::memcpy(destination, field, length);
    destination[length] = '\0';
}

// Passing the view's size as the width means the text needs no zero byte of its own.
void CopyDeviceText(std::string_view text, char* destination) {
    CopyRecorderText(destination, kDeviceTextSize, reinterpret_cast<const uint8_t*>(text.data()),
                     text.size());
}
