#pragma once
// The texts the upload shows or proposes: the remaining-time estimate, the completion
// message, the default file name and the range of a recorder's history. Formats come from
// the language library and are filled by FillTextFormat, which never hands them to printf.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using TextArg = std::variant<int64_t, std::string>;

// Replaces each conversion of the format ("%d", "%03d", "%s", with flags and width) by the
// next argument in turn and "%%" by "%". A number given for "%s" or a text for "%d" is
// written as it is; conversions without an argument left become empty.
std::string FillTextFormat(std::string_view format, std::initializer_list<TextArg> args);

// A time as "%Y-%m-%d %H:%M:%S" in local time.
std::string FormatLocalTime(int64_t t);

// The estimate for the remaining seconds (strings 61304 to 61306).
std::string RemainingTimeText(uint32_t seconds);

// "005@2014-03-02 08_05_09.PLR": station, local time and the extension string 61275.
std::string DefaultUploadFileName(uint8_t station, int64_t t);

// The completion message (string 61241): wall-clock start and end and the average speed.
std::string UploadDoneText(int64_t wallStart, int64_t wallEnd, int64_t totalBytes);

// The oldest and the newest record time on two lines.
std::string RecordRangeText(int64_t first, int64_t last);
