/*
 * Rewrites two-byte unit glyph codes in place and tells whether any changed; text must hold
 * positions + 1 bytes, as each position also reads the next byte.
 */
#include "platform/UnitGlyphs.h"

bool RewriteUnitGlyphs(uint8_t* text, size_t positions) {
    constexpr uint8_t kGlyphEscape = 0x80;
    bool changed = false;
    for (size_t i = 0; i < positions; ++i) {
        const uint8_t code = text[i + 1];
        if (text[i] != kGlyphEscape || code < 1 || code > 21)
            continue;
        if (code == 21) {
            text[i] = 0xA6;  // GBK micro sign
            text[i + 1] = 0xCC;
        } else {
            text[i] = code <= 10 ? 0x1D : 0x1C;
            // Code 10 becomes 0x1D '0', code 13 becomes 0x1C '3'.
            text[i + 1] = static_cast<uint8_t>('0' + code % 10);
        }
        changed = true;
    }
    return changed;
}
