#pragma once
// Colours are stored as 0x00BBGGRR values; Qt sees them only here.
#include <QColor>
#include <cstdint>

QColor ColorRefToQColor(uint32_t colorRef);
uint32_t QColorToColorRef(const QColor& color);
