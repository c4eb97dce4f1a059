/*
 * Converts between text and double with '.' as the decimal point whatever locale the process runs
 * in, through one "C" locale object made on first use and kept.
 */
#include "platform/Numeric.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

double ParseDouble(std::string_view text) {
    std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

bool ParseDoubleStrict(std::string_view text, double& value) {
    std::string copy(text);
    if (copy.empty())
        return false;
    char* end = nullptr;
    double parsed = strtod_l(copy.c_str(), &end, CLocale());
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    // "1e999" parses to infinity and is refused; value then stays untouched.
    if (end == copy.c_str() || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

std::string FormatDouble(const char* format, double value) {
    // Switches the calling thread alone, so other threads keep their locale.
    locale_t previous = uselocale(CLocale());
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    if (n < 0)
        return {};
    // snprintf returns the length the whole text needs, so a longer one is cut to the 511
    // characters that fit.
    return std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}
