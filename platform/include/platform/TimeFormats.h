#pragma once
// The spellings of times the program writes, one constant per format: strftime formats for
// texts built in the core, display formats for the toolkit's date and time pickers.
namespace timefmt {

inline constexpr const char kDateTime[] = "%Y-%m-%d %H:%M:%S";
inline constexpr const char kDate[] = "%Y-%m-%d";
inline constexpr const char kTimeOfDay[] = "%H:%M:%S";
// A file's span in the dialogs and the report view: dashes between hour, minute and second.
inline constexpr const char kDateTimeDashed[] = "%Y-%m-%d %H-%M-%S";
// An uploaded file's name: no colon in a file name.
inline constexpr const char kFileNameTime[] = "%Y-%m-%d %H_%M_%S";

inline constexpr const char kPickerDate[] = "yyyy-MM-dd";
inline constexpr const char kPickerTime[] = "HH:mm:ss";

}  // namespace timefmt
