/*
 * Decides which list item shows a stored serial value and which of the user's choices enter the
 * record. The Find functions turn values into indexes, with -1 for no match, and ApplyComChoice
 * turns indexes back into values.
 */
#include "settings/ComChoices.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/CodePage.h"

namespace {

bool BeginsWithIgnoringCase(std::string_view item, std::string_view prefix) {
    return prefix.size() <= item.size() &&
           std::equal(prefix.begin(), prefix.end(), item.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

}  // namespace

// A prefix is enough: "com" finds COM1 at index 0. "COM12" is longer than any item and gives -1.
// Empty is excluded first, since it would match every item.
int FindPortItem(std::string_view port) {
    if (port.empty())
        return -1;
    for (size_t i = 0; i < kPortItems.size(); ++i)
        if (BeginsWithIgnoringCase(kPortItems[i], port))
            return static_cast<int>(i);
    return -1;
}

// Compares text, not numbers: 960 finds 9600 at index 3, while 115200 gives -1.
int FindBaudItem(int baudrate) {
    const std::string text = std::to_string(baudrate);
    for (size_t i = 0; i < kBaudItems.size(); ++i)
        if (std::to_string(kBaudItems[i]).starts_with(text))
            return static_cast<int>(i);
    return -1;
}

int FindIntervalItem(int interval) {
    const auto* found = std::find(kIntervalItems.begin(), kIntervalItems.end(), interval);
    return found == kIntervalItems.end() ? -1 : static_cast<int>(found - kIntervalItems.begin());
}

bool IsStationAddress(int address) {
    return address >= kStationLow && address <= kStationHigh;
}

// The address is taken unchecked, so callers test it with IsStationAddress first.
void ApplyComChoice(const ComChoice& choice, _tagComParam& param) {
    param.nAddress = choice.address;

    const size_t portLength = GbkCutLength(choice.port, kPortNameMax);
    // Clearing all eight bytes first leaves a NUL after the at most five copied.
    std::memset(param.szPort, 0, sizeof param.szPort);
    std::memcpy(param.szPort, choice.port.data(), portLength);

    if (choice.baudItem >= 0 && choice.baudItem < static_cast<int>(kBaudItems.size()))
        param.nBaudrate = kBaudItems[choice.baudItem];
    if (choice.interval && *choice.interval >= 1)
        param.nInterval = *choice.interval;
    if (choice.parityItem >= 0 && choice.parityItem < kParityItemCount)
        param.nParity = choice.parityItem;
}
