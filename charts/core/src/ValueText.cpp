/*
 * Turns chart values and times into text, and gives the number that such a text stands for. Value
 * formats are parsed here and written with to_chars, so the decimal point does not depend on the
 * locale. The two Fill functions put numbers into a pattern from left to right.
 */
#include "charts/ValueText.h"
#include "platform/TimeFormats.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

struct ParsedFormat {
    int precision = 2;
    bool scientific = false;
};

ParsedFormat ParseFormat(std::string_view f) {
    // Only a percent sign, a point, one digit and f or E are accepted; anything else falls back to
    // two decimals. The precision therefore stays within 0 to 9, which kPowers relies on as an
    // index.
    if (f.size() == 4 && f[0] == '%' && f[1] == '.' && f[2] >= '0' && f[2] <= '9' &&
        (f[3] == 'f' || f[3] == 'E'))
        return {f[2] - '0', f[3] == 'E'};
    return {};
}

// printf writes at least two exponent digits; to_chars may write one.
std::string PrintfExponent(const std::string& text) {
    auto e = text.find('e');
    if (e == std::string::npos || e + 2 > text.size())
        return text;
    // The sign stands at e + 1 and the digits after it: 1.50e+5 becomes 1.50E+05.
    std::string digits = text.substr(e + 2);
    if (digits.size() < 2)
        digits = "0" + digits;
    return text.substr(0, e) + "E" + text[e + 1] + digits;
}

}  // namespace

std::string FormatChartValue(std::string_view format, double v) {
    ParsedFormat f = ParseFormat(format);
    // Large enough for any double in fixed form: the greatest has 309 digits before the point,
    // plus sign, point and 9 decimals.
    char buf[400];
    auto kind = f.scientific ? std::chars_format::scientific : std::chars_format::fixed;
    auto r = std::to_chars(buf, buf + sizeof buf, v, kind, f.precision);
    std::string text(buf, r.ec == std::errc() ? r.ptr : buf);
    return f.scientific ? PrintfExponent(text) : text;
}

// A float times 10^N (N up to 9) is exact in a double (24 + 21 bits of mantissa), so rounding
// it half to even gives the digits the text shows, and one division by 10^N is the double
// nearest to them, which is what reading the text gives. The exponent form reads its own text
// back.
bool ChartValueNumber(std::string_view format, float v, double& number) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (!std::isfinite(v))
        return false;
    const ParsedFormat f = ParseFormat(format);
    if (!f.scientific) {
        const double scale = kPowers[f.precision];
        // With the default rounding mode, 2.5 at precision 0 gives 2, as the text does.
        number = std::nearbyint(static_cast<double>(v) * scale) / scale;
        return true;
    }
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                                       std::chars_format::scientific, f.precision);
    return written.ec == std::errc() && std::from_chars(buf, written.ptr, number).ec == std::errc();
}

std::string FormatLocalTime(int64_t t, const char* format) {
    time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return {};
    char buf[64];
    // strftime returns 0 when the result does not fit, which gives an empty string.
    size_t n = strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

std::string FormatAxisTime(int64_t t, bool withDate) {
    return FormatLocalTime(t, withDate ? timefmt::kDateTime : timefmt::kTimeOfDay);
}

std::string FillNumbers(std::string_view pattern, std::initializer_list<long long> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Once the numbers run out, further placeholders are copied as they stand; surplus numbers
        // are ignored.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' &&
            next != numbers.end()) {
            out += std::to_string(*next++);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string FillValues(std::string_view pattern, std::initializer_list<double> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const std::string_view rest = pattern.substr(i);
        if (rest.size() >= 4 && rest[0] == '%' && rest[1] == '.' && rest[2] >= '0' &&
            rest[2] <= '9' && rest[3] == 'f' && next != values.end()) {
            out += FormatChartValue(rest.substr(0, 4), *next++);
            // Together with the loop's own step this passes the four characters of the
            // placeholder.
            i += 3;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
