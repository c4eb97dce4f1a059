#pragma once
// Column names of an Excel export: "[name(unit)]" per channel, built on decoded (UTF-8) text
// so that no rule can cut a double-byte character.
#include <string>
#include <string_view>
#include <vector>

// A stored unit text (GBK bytes) with its digit markers blanked: a marker byte (0x1C, 0x1D)
// before a digit, and a marker or control byte between "m" and a digit other than "1"
// ("m\x1D" "3" reads "m 3"). Only the unit's own bytes are read.
std::string BlankUnitMarkers(std::string_view unit);

// Stored channel texts (GBK) as UTF-8 for an export in the interface language: traditional
// characters in language 2; a unit of the English interface keeps its Western glyphs.
std::string ExportNameText(std::string_view name, int language);
std::string ExportUnitText(std::string_view unit, int language);

// The bracketed column name of each channel from its decoded name and unit: "." becomes ","
// and a "]" of the texts is doubled; the n-th earlier channel of the same name, letter case
// aside, gives the suffix "-n" inside the brackets ("[TI(C)]", "[TI(C)-1]", "[TI(C)-2]").
struct ChannelTexts {
    std::string name;
    std::string unit;
};
std::vector<std::string> ChannelColumnNames(const std::vector<ChannelTexts>& channels);
