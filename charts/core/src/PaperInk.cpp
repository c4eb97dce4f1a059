#include "charts/PaperInk.h"

uint32_t PaperInk(uint32_t colorref) {
    const uint32_t red = colorref & 0xFF;
    const uint32_t green = (colorref >> 8) & 0xFF;
    const uint32_t blue = (colorref >> 16) & 0xFF;
    const bool tooLight =
        red >= kPalestPrimary && green >= kPalestPrimary && blue >= kPalestPrimary;
    return tooLight ? kPaperStandIn : colorref;
}
