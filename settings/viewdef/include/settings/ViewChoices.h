#pragma once
// What the default display dialogs accept and what their choices put into the record.
// Plain C++; the dialogs only show what these decide.
#include <array>
#include <cstdint>

#include "settings/ViewDef.h"

// A chart needs at least one division along each axis.
inline constexpr int kGridCountMin = 1;
inline constexpr int kGridCountMax = 50;
// A Y value travels as "%.3f" text that is read back through a 20-character buffer.
inline constexpr size_t kYTextMax = 20;

// The typed grid count clamped to kGridCountMin to kGridCountMax.
int ClampGridCount(int typed);

// A finite value whose "%.3f" text fits the reader's buffer.
bool IsStorableY(float value);

enum class YRangeCheck {
    Accepted,
    OutsidePercent,  // percent mode (0) with Y low below 0 or Y high above 100
    BadRange,        // Y high not above Y low, or a value the file cannot carry
};
YRangeCheck CheckYRange(int yMode, float yLow, float yHigh);

// What the dialog holds when OK is pressed; a mode is -1 when no button is checked.
struct ViewChoice {
    int xMode = 0;
    int yMode = 0;
    float yLow = 0.0f;
    float yHigh = 100.0f;
    int xGrids = 10;
    int yGrids = 10;
    uint32_t clrBk = 0;
    uint32_t clrGrid = 0;
    std::array<uint32_t, 8> clrChnl{};
};

// Takes accepted choices into the record, the grid counts clamped; the grid-shown flag
// stays as it is.
void ApplyViewChoice(const ViewChoice& choice, _tagViewDef& view);
