#pragma once
// Runs part of a test under a chosen time zone and puts the previous one back.
// Tests run with TZ=UTC; every place that turns a time into local calendar fields or back
// also has cases on both clock-change days of a zone with daylight saving.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

class CZoneScope {
  public:
    explicit CZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        if (m_hadOld)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CZoneScope() {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CZoneScope(const CZoneScope&) = delete;
    CZoneScope& operator=(const CZoneScope&) = delete;

  private:
    bool m_hadOld = false;
    std::string m_old;
};

// The zones and clock-change days of the local-time cases.
namespace zones {
// Central Europe: 2024-03-31 02:00 jumps to 03:00 (23 hours), 2024-10-27 03:00 falls back to
// 02:00 (25 hours).
inline constexpr const char* kBerlin = "Europe/Berlin";
// Half an hour off the hour, with daylight saving: 2024-04-07 03:00 falls back to 02:00,
// 2024-10-06 02:00 jumps to 03:00.
inline constexpr const char* kAdelaide = "Australia/Adelaide";

// Seconds since 1970 of a local wall-clock time in the zone in force (the earlier of two
// readings in a repeated hour when isdst is 1, the later when 0).
inline int64_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int isdst = -1) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = isdst;
    return static_cast<int64_t>(std::mktime(&tm));
}

// mktime keeps the offset of its last answer as its first guess for the next one, so a reading
// of the repeated hour can come out either way: a case converts it after a winter and after a
// summer date, each converted first with ConvertADayIn.
inline constexpr int kMonthsBefore[] = {1, 7};
inline void ConvertADayIn(int month) {
    LocalTime(2024, month, 15, 12);
}
}  // namespace zones
