/*
 * Installs itself as the process-wide sleeper when constructed and takes itself out when
 * destroyed, collecting each pause until Take empties the list.
 */
#include "RecordingSleeper.h"

#include <utility>

#include "link/CLinkSleeper.h"

RecordingSleeper::RecordingSleeper() {
    CLinkSleeper::Replace(&RecordingSleeper::Record, this);
}

RecordingSleeper::~RecordingSleeper() {
    CLinkSleeper::Replace(nullptr, nullptr);
}

std::vector<uint32_t> RecordingSleeper::Take() {
    return std::exchange(m_pauses, {});
}

void RecordingSleeper::Record(void* context, uint32_t milliseconds) {
    static_cast<RecordingSleeper*>(context)->m_pauses.push_back(milliseconds);
}
