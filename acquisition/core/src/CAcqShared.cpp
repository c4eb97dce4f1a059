/*
 * Guards the latest values and the total sink with one mutex, held while the sink or a reader
 * runs, so neither may call back into these methods.
 */
#include "acquisition/CAcqShared.h"

#include <algorithm>
#include <cstring>

void CAcqShared::Prepare() {
    m_firstData.Reset();
    m_stop.Reset();
    std::lock_guard lock(m_valuesMutex);
    std::memset(m_values, 0, sizeof m_values);
}

void CAcqShared::StoreValues(const uint8_t* values, size_t count) {
    std::lock_guard lock(m_valuesMutex);
    // A count below 128 leaves the remaining bytes as they were.
    std::memcpy(m_values, values, std::min(count, sizeof m_values));
}

void CAcqShared::StoreTotal(int channel, int64_t total) {
    std::lock_guard lock(m_valuesMutex);
    if (m_totalSink)
        m_totalSink(channel, total);
}

void CAcqShared::ReadValues(const std::function<void(const uint8_t* values)>& reader) {
    std::lock_guard lock(m_valuesMutex);
    reader(m_values);
}
