#pragma once
// The accumulated totals of a data file's channels as the totals dialog lists and copies them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CQFile;

// A sum of 64-bit totals, exact for any number of them a file can hold.
using ExactSum = __int128;

// value / 10^decimals printed with that many decimals, at most 9 (rounded), in integer
// arithmetic: exact for every sum of totals and any number of decimals.
std::string ScaledText(ExactSum value, int decimals);

// The text of an accumulated total for a file of the model code: whole for models outside the
// 'K' family and for "RZK77U3"; hundredths for the other 'K' models whose seventh character is
// not '3' and for extended models; tenths otherwise.
std::string TotalText(std::string_view model, bool extendedModel, int64_t total);
// TotalText of channel ch of the file.
std::string ChannelTotalText(const CQFile& file, int ch);

// The channels the dialog lists, in channel order: every channel not switched off (state 2).
std::vector<int> ListedChannels(const CQFile& file);

// The clipboard text: one line per listed channel, "k\tname\ttotal\t\r\n", the name as stored.
std::string CumulativeCopyText(const CQFile& file);
