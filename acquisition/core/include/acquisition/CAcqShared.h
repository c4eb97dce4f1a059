#pragma once
// What the poll thread shares with the user-interface thread: the latest values under the
// values mutex, the channel totals (stored under the same mutex), the communication-ok flag
// and the first-data and stop events.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "acquisition/CAcqEvent.h"

class CAcqShared {
  public:
    static constexpr size_t kValuesSize = 128;  // 64 channels of 2 bytes
    // Stores a channel's total where the data file keeps it; called under the values mutex.
    using TotalSink = std::function<void(int channel, int64_t total)>;

    // Zeroes the latest values and resets both events; before a poll thread starts.
    void Prepare();
    void StoreValues(const uint8_t* values, size_t count);
    void StoreTotal(int channel, int64_t total);
    // Runs the reader under the values mutex with the latest values.
    void ReadValues(const std::function<void(const uint8_t* values)>& reader);
    void SetTotalSink(TotalSink sink) { m_totalSink = std::move(sink); }

    void SetCommunicationOk(bool ok) { m_commOk.store(ok ? 1 : 0); }
    bool IsCommunicationOk() const { return m_commOk.load() != 0; }

    CAcqEvent& FirstData() { return m_firstData; }
    CAcqEvent& StopEvent() { return m_stop; }

  private:
    std::mutex m_valuesMutex;
    uint8_t m_values[kValuesSize] = {};
    TotalSink m_totalSink;
    std::atomic<int32_t> m_commOk{0};
    CAcqEvent m_firstData;
    CAcqEvent m_stop;
};
