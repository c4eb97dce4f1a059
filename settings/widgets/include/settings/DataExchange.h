#pragma once
// What a dialog field accepts as a number, and how a float is shown in one. An integer field
// takes an optional sign and decimal digits, with blanks around them; a number field takes a
// finite decimal number that fits a float. Anything else is refused and the dialog prompts.
#include <optional>
#include <string>
#include <string_view>

std::optional<int> ParseDdxInt(std::string_view text);
std::optional<float> ParseDdxFloat(std::string_view text);

// Six significant digits, as float fields show their values ("12.3457", "100").
std::string FormatDdxFloat(float value);
