#pragma once
// The unit glyphs some recorders write as the byte 0x80 followed by a code: superscript and
// subscript digits and the micro sign. Their plug-ins, the upload of their history and the
// files of those models rewrite them into the form every other unit text uses.
#include <cstddef>
#include <cstdint>

// Rewrites the pairs that start at positions 0 to positions - 1 in place; text holds at least
// positions + 1 bytes. Codes 1-9 become 0x1D '1'-'9', 10 0x1D '0', 11-19 0x1C '1'-'9',
// 20 0x1C '0' (the two digit markers of FixUnitText), 21 the GBK micro sign A6 CC. Each
// position is rewritten at most once. True when a pair was rewritten.
bool RewriteUnitGlyphs(uint8_t* text, size_t positions);
