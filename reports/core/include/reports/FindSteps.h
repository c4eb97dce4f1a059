#pragma once
// The search steps of the history views around CQFile::FindValue. The trend view and the data
// list share one FindCriteria; both run the same steps, so a search started in one window goes
// on in the other from the same position.
#include <cstdint>
#include <string_view>

#include "datafile/CQFile.h"

// What the find dialog holds, as the user typed it.
struct FindFields {
    std::string_view value;
    std::string_view tolerance;
    int direction = 0;  // 0 forwards, 1 backwards
    int startMode = 0;  // 0 file start, 1 file end, 2 the window's position
    int channel = 0;    // 0 every channel, n channel n - 1
};

// Stores the fields into the criteria; a restart clears the current time. False, with the
// criteria untouched, when the value or the tolerance is not a finite number.
bool ApplyFindFields(const FindFields& fields, bool restart, FindCriteria& criteria);

// One Find Next, from the dialog or the command: a fresh search (current time 0) starts at
// the record of the start mode, which is examined itself (position is the window's position:
// the trend chart's label cursor or the list's top row; 0 means the file start; between two
// records it starts at the earlier one, the record the window shows there); a continued
// search goes on one record interval beyond the last match. The current time becomes the
// match, or 0 after a miss, so the next Find Next starts afresh. The found time, or 0.
int64_t FindAgain(const CQFile& file, FindCriteria& criteria, int64_t position);

// A press of the dialog's Find Next: FindAgain, and the active flag is set.
int64_t FindFromDialog(const CQFile& file, FindCriteria& criteria, int64_t position);
