/*
 * Converts between QColor and stored colours with red in the low byte: 0x408000 is red 0, green
 * 128, blue 64.
 */
#include "settings/ColorRef.h"

QColor ColorRefToQColor(uint32_t colorRef) {
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

uint32_t QColorToColorRef(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
           static_cast<uint32_t>(rgb.blue()) << 16;
}
