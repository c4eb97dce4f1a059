#pragma once
// The default display definition in "QViewDef.ini" (section "ViewDef") in the program
// folder. Plain C++: safe on worker threads and without a QApplication. The grid-shown flag
// of the record is not kept here: reading and writing leave it alone.
#include <array>
#include <cstdint>
#include <string>

#include "settings/ViewDef.h"

inline constexpr uint32_t kDefaultGridColor = 0x408000;  // dark green
inline constexpr uint32_t kDefaultBkColor = 0x000000;    // black
// Red, green, blue, yellow, cyan, magenta, white, orange (0x00BBGGRR).
inline constexpr std::array<uint32_t, 8> kDefaultChannelColors = {
    0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0x0080FF};

// The program folder + "QViewDef.ini".
std::string ViewIniPath();

// Short time, percent, 0 to 100, 10 by 10 grids and the default colours; the grid-shown
// flag stays as it is.
void SetDefaultView(_tagViewDef& view);

// A missing file, section or key gives its default. Integer keys fill the 8-bit fields with
// their low byte; "YLow" and "YHi" are texts of up to 20 characters read as numbers (a text
// that is not one reads as 0). What the dialogs would refuse is not taken: a Y range they
// reject reads as 0 to 100, a grid count as 1 to 50.
void ReadViewSettings(const std::string& path, _tagViewDef& view);

// The main program's own reading of the same file, for data files that carry no display of
// their own: "XGridsTime" for the X grids, "DisplayGrid" for the grid-shown flag, the X mode
// left as it is, and defaults of its own (grid 0x404000, seventh channel 0x400080); the same
// checks as above. Null does nothing.
void LoadViewDefaults(_tagViewDef* view);

// Writes the sixteen keys in the order the file has always had; Y low and high as "%.3f".
// False when a write failed.
bool WriteViewSettings(const std::string& path, const _tagViewDef& view);
