#pragma once
// The default display record. Colours are 0x00BBGGRR values.
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct _tagViewDef {
    uint8_t nXMode;       // 0 short time, 1 long time
    uint8_t nYMode;       // 0 percent, 1 value
    float fYLow;          // lower end of the Y display range
    float fYHigh;         // upper end of the Y display range
    uint8_t nXGrids;      // grid divisions along X
    uint8_t nYGrids;      // grid divisions along Y
    uint8_t bGridShown;   // 1 grid lines drawn; the settings library leaves it alone
    uint32_t clrGrid;     // grid colour
    uint32_t clrBk;       // background colour
    uint32_t clrChnl[8];  // pen colours; channel i takes colour i % 8
};

static_assert(std::is_standard_layout_v<_tagViewDef>);
static_assert(sizeof(_tagViewDef) == 56 && alignof(_tagViewDef) == 4);
static_assert(offsetof(_tagViewDef, nXMode) == 0);
static_assert(offsetof(_tagViewDef, nYMode) == 1);
static_assert(offsetof(_tagViewDef, fYLow) == 4);
static_assert(offsetof(_tagViewDef, fYHigh) == 8);
static_assert(offsetof(_tagViewDef, nXGrids) == 12);
static_assert(offsetof(_tagViewDef, nYGrids) == 13);
static_assert(offsetof(_tagViewDef, bGridShown) == 14);
static_assert(offsetof(_tagViewDef, clrGrid) == 16);
static_assert(offsetof(_tagViewDef, clrBk) == 20);
static_assert(offsetof(_tagViewDef, clrChnl) == 24);
