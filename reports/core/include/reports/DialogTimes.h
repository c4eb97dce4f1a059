#pragma once
// Times chosen in the history dialogs: a date picker and a time picker make one local time,
// and the checks of a chosen range against the file, as the string id of their message.
#include <cstdint>

struct LocalFields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalFields SplitLocalTime(int64_t t);
// The local time of the fields, as LocalFieldsToTime reads them (a repeated reading is its
// earlier time); -1 when they cannot be converted.
int64_t JoinLocalTime(const LocalFields& fields);
// The date of the date picker's time with the time of day of the time picker's time.
int64_t CombineDateTime(int64_t date, int64_t timeOfDay);

// 0 when start <= end lies within the file; else the first failing check: 61249 start after
// end, 61250 start before the file start, 61251 end after the file end.
uint32_t CheckDialogRange(int64_t start, int64_t end, int64_t fileStart, int64_t fileEnd);

// The go-to target of a chosen time: snapped down onto the record grid from the file start
// (the division truncates toward zero, so a time within one interval before the start snaps
// to the start). 0 and the target in *target, or 61274 when the target is outside the file.
uint32_t GoToTarget(int64_t t, int64_t fileStart, int64_t fileEnd, int interval, int64_t* target);
