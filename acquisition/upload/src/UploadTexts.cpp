/*
 * Builds the texts shown for an upload and its default file name. Wording comes from the string
 * resources, and FillTextFormat puts typed arguments into it without printf, so a format with more
 * conversions than arguments reads nothing beyond the list. Times are written in the local time
 * zone through LocalTimeText, which gives an empty text when it cannot convert or fit one.
 */
#include "upload/UploadTexts.h"

#include <charconv>
#include <ctime>

#include "lang/Resources.h"
#include "platform/TimeFormats.h"

namespace {

constexpr uint32_t kHoursText = 61304;    // "估计剩余时间:%d小时%d分"
constexpr uint32_t kMinutesText = 61305;  // "估计剩余时间:%d分%d秒"
constexpr uint32_t kSecondsText = 61306;  // "估计剩余时间:%d秒"
constexpr uint32_t kDoneText = 61241;
constexpr uint32_t kExtensionText = 61275;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kSecondsPerMinute = 60;

std::string NumberText(int64_t n) {
    // The longest int64_t takes 20 characters with its sign, so to_chars always has room.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    return std::string(digits, result.ptr);
}

// One conversion: its flags and width are applied to a number; a text stays as it is.
std::string Convert(std::string_view flags, const TextArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg))
        return *text;
    std::string digits = NumberText(std::get<int64_t>(arg));
    // A leading 0 selects zero padding and does no harm to the width: "03" still reads as 3. Empty
    // flags leave the width at 0, so nothing is padded.
    const bool zeroPad = !flags.empty() && flags.front() == '0';
    size_t width = 0;
    std::from_chars(flags.data(), flags.data() + flags.size(), width);
    if (digits.size() < width) {
        const bool negative = digits.front() == '-';
        const std::string pad(width - digits.size(), zeroPad ? '0' : ' ');
        // Zeros go between sign and digits, spaces in front of the sign: -5 in width 4 becomes
        // "-005" or "  -5".
        digits.insert(zeroPad && negative ? 1 : 0, pad);
    }
    return digits;
}

std::string LocalTimeText(int64_t t, const char* format) {
    const time_t seconds = static_cast<time_t>(t);
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    char text[64];
    // strftime returns 0 when the result does not fit and leaves the buffer undefined, so the
    // string is built from the returned size.
    const size_t size = strftime(text, sizeof text, format, &local);
    return std::string(text, size);
}

}  // namespace

std::string FillTextFormat(std::string_view format, std::initializer_list<TextArg> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A percent sign at the very end has no letter to convert and is kept.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const size_t end = format.find_first_of("ds", i + 1);
        // Both searches must stop at the same letter, which means only digits or '-' stand before
        // it. In "%x5d" the second stops at x, so the percent sign is copied and the scan goes on
        // behind it.
        if (end == std::string_view::npos ||
            format.find_first_not_of("0123456789-", i + 1) != end) {
            out += format[i];  // not a conversion of ours: kept as text
            continue;
        }
        // Once the arguments are used up, a conversion leaves nothing in the text.
        if (next != args.end())
            out += Convert(format.substr(i + 1, end - i - 1), *next++);
        i = end;
    }
    return out;
}

std::string FormatLocalTime(int64_t t) {
    return LocalTimeText(t, timefmt::kDateTime);
}

std::string RemainingTimeText(uint32_t seconds) {
    const int64_t s = seconds < 1 ? 1 : seconds;
    // The limits are exclusive: 3600 seconds reads as 60 minutes 0 seconds, while 3700 reads as 1
    // hour 1 minute.
    if (s > kSecondsPerHour)
        return FillTextFormat(LoadResString(kHoursText),
                              {s / kSecondsPerHour, s % kSecondsPerHour / kSecondsPerMinute});
    if (s > kSecondsPerMinute)
        return FillTextFormat(LoadResString(kMinutesText),
                              {s / kSecondsPerMinute, s % kSecondsPerMinute});
    return FillTextFormat(LoadResString(kSecondsText), {s});
}

std::string DefaultUploadFileName(uint8_t station, int64_t t) {
    return FillTextFormat("%03d@%s.",
                          {int64_t{station}, LocalTimeText(t, timefmt::kFileNameTime)}) +
           LoadResString(kExtensionText);
}

std::string UploadDoneText(int64_t wallStart, int64_t wallEnd, int64_t totalBytes) {
    const int64_t elapsed = wallEnd - wallStart;
    // Equal or reversed times would divide by zero or give a negative speed, so the byte total
    // stands in.
    const int64_t speed = elapsed > 0 ? totalBytes / elapsed : totalBytes;
    return FillTextFormat(LoadResString(kDoneText),
                          {FormatLocalTime(wallStart), FormatLocalTime(wallEnd), speed});
}

std::string RecordRangeText(int64_t first, int64_t last) {
    return FormatLocalTime(first) + "\n" + FormatLocalTime(last);
}
