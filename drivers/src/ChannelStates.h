#pragma once
// The two ways recorders tell which channels are in use: 1 in use, 2 switched off.
#include <cstdint>

// Six bytes at 0xC01E: channels 0 to 7 form a group whose first groupCounts[0] are in use,
// channels from 8 a group whose first groupCounts[3] are in use.
uint8_t StateFromGroupCounts(const uint8_t* groupCounts, int channel);
// One byte per channel; 0 means switched off.
uint8_t StateFromTable(const uint8_t* table, int channel);
