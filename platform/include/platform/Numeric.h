#pragma once
// Number conversions that never depend on the user's locale, and the one saturating
// float-to-integer conversion every caller uses.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

// atof in the C locale: the longest leading number, 0 when there is none.
double ParseDouble(std::string_view text);
// The whole text must be a finite number.
bool ParseDoubleStrict(std::string_view text, double& value);
// printf-style formatting of one double in the C locale ("%.3f").
std::string FormatDouble(const char* format, double value);

template <typename Int>
Int SaturatingCast(double value) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Quotients rounded down and up, for a positive divisor and a dividend of either sign.
inline int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

inline int64_t CeilDiv(int64_t a, int64_t b) {
    return a / b + (a % b > 0 ? 1 : 0);
}

// Ten to an integer power in extended precision, by repeated squaring: stored numbers are
// decoded as number / 10^decimals.
inline long double Pow10(int exponent) {
    unsigned n = exponent < 0 ? -static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    long double result = 1.0L;
    long double square = 10.0L;
    for (; n != 0; n >>= 1) {
        if (n & 1u)
            result *= square;
        square *= square;
    }
    return exponent < 0 ? 1.0L / result : result;
}
