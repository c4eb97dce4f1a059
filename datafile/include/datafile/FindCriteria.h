#pragma once
// The search record of a history file, shared by the find dialog, the history views and
// CQFile::FindValue.
#include <cstdint>

struct FindCriteria {
    float fValue = 0.0f;       // the value searched for
    float fTolerance = 0.05f;  // a value v matches when v - tolerance <= value <= v + tolerance
    int nStartMode = 0;        // 0 file start, 1 file end, 2 the searching window's position
    int nDirection = 0;        // 1 backwards in time, anything else forwards (the dialog's "down")
    int64_t tCurrent = 0;      // search position; 0 starts afresh; after a search the match or 0
    int nChannel = 0;          // 0 every channel, n channel n - 1
    int nActive = 0;           // 1 once a search has been run from the dialog

    // One record interval in the search direction: the one rule for which way a search goes.
    int64_t Step(int interval) const {
        return nDirection == 1 ? -int64_t{interval} : int64_t{interval};
    }
};
