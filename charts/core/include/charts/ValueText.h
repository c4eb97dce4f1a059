#pragma once
// Chart texts built without the user's locale: values in a channel's value format and times
// in local time.
#include <cstdint>
#include <string>
#include <string_view>

// Formats v with a format of the form "%.Nf" or "%.NE" (N 0 to 9); any other format is read
// as "%.2f", so a stored format never reaches printf.
std::string FormatChartValue(std::string_view format, double v);
// The number that the text of FormatChartValue(format, v) reads as, found without that text:
// false when the text is no finite number.
bool ChartValueNumber(std::string_view format, float v, double& number);
// strftime of the local time of t.
std::string FormatLocalTime(int64_t t, const char* format);
// "%d-%02d-%02d %02d:%02d:%02d" or "%02d:%02d:%02d" of the local time of t.
std::string FormatAxisTime(int64_t t, bool withDate);
// Fills each "%d" of the pattern, in order, with the next number; other text stays as it is.
std::string FillNumbers(std::string_view pattern, std::initializer_list<long long> numbers);
// Fills each "%.Nf" of the pattern (N 0 to 9), in order, with the next value.
std::string FillValues(std::string_view pattern, std::initializer_list<double> values);
