/*
 * Turns the text of dialog fields into numbers and formats floats for display. Both parsers trim
 * the blanks first and return nullopt for refused text.
 */
#include "settings/DataExchange.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Numeric.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // All-blank text gives an empty view; substr would throw on npos.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<int> ParseDdxInt(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars takes a minus but no plus, so the plus is removed here. "+-5" is refused, or it
    // would read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseDdxFloat(std::string_view text) {
    double value = 0;
    if (!ParseDoubleStrict(TrimBlanks(text), value))
        return std::nullopt;
    // Tested before the cast, since converting a double beyond the float range is undefined.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::string FormatDdxFloat(float value) {
    return FormatDouble("%.6g", value);
}
