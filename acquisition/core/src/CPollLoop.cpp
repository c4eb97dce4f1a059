#include "acquisition/CPollLoop.h"

#include <algorithm>

#include "acquisition/CAcqClock.h"
#include "acquisition/CAcqShared.h"
#include "acquisition/CAcqSleeper.h"
#include "drivers/CDevice.h"

namespace {
// Room for any count the plug-ins report; only the latest values' size is kept.
constexpr size_t kReadBufferSize = 512;
}  // namespace

CPollLoop::CPollLoop(CDevice& device, CAcqShared& shared, CAcqClock& clock, CAcqSleeper& sleeper,
                     int channels, int valueSize)
    : m_device(device),
      m_shared(shared),
      m_clock(clock),
      m_sleeper(sleeper),
      m_channels(channels),
      m_valueSize(valueSize) {}

void CPollLoop::RunNormal() {
    if (m_shared.StopEvent().TryWait())
        return;
    int totalsPasses = kTotalsEveryPasses - 1;  // so the first pass reads them
    bool first = true;
    do {
        ReadValuesOnce();
        // The first record needs values only: the user-interface thread waits for this.
        if (first)
            m_shared.FirstData().Set();
        first = false;
        if (++totalsPasses >= kTotalsEveryPasses) {
            ReadTotals();
            totalsPasses = 0;
        }
        m_sleeper.Sleep(kPassPauseMs);
    } while (!m_shared.StopEvent().TryWait());
}

void CPollLoop::RunTimed() {
    if (m_shared.StopEvent().TryWait())
        return;
    bool deadlineSet = false;
    bool first = true;
    int64_t deadline = 0;
    do {
        const int64_t now = m_clock.MonotonicMs();
        if (!deadlineSet) {
            deadline = now;
            deadlineSet = true;
        } else if (now - deadline >= kSchedulePeriodMs) {
            // The deadline moves on by the period, not from now: a late read is followed by
            // catch-up reads until the schedule is met again.
            deadline += kSchedulePeriodMs;
            ReadValuesOnce();
            if (first)
                m_shared.FirstData().Set();
            first = false;
            ReadTotals();
        }
        m_sleeper.Sleep(kScheduleLookMs);
    } while (!m_shared.StopEvent().TryWait());
}

void CPollLoop::ReadValuesOnce() {
    uint8_t buffer[kReadBufferSize] = {};
    if (m_device.ReadValues(static_cast<int16_t>(m_channels), buffer) != 0) {
        m_failures = 0;
        const size_t count = static_cast<size_t>(std::max(0, m_channels * m_valueSize));
        m_shared.StoreValues(buffer, std::min(count, CAcqShared::kValuesSize));
        return;
    }
    if (m_failures >= kFailuresTolerated)
        m_shared.SetCommunicationOk(false);
    else
        ++m_failures;
}

// A total that cannot be read keeps the channel's previous total.
void CPollLoop::ReadTotals() {
    for (int ch = 0; ch < m_channels; ++ch) {
        int64_t total = 0;
        if (m_device.ReadChannelTotal(static_cast<int16_t>(ch), &total) != 0)
            m_shared.StoreTotal(ch, total);
    }
}
