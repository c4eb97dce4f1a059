/*
 * Makes the link's pauses, either on the real clock or through a replacement function that gets
 * the milliseconds and its context. With the real clock and a wake handle of 0 or more, the pause
 * also ends once that descriptor is readable. A replacement is never given the handle.
 */
#include "link/CLinkSleeper.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void SleepForReal(void*, uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Sleeps until the time is up or the wake descriptor is readable.
void SleepOrWake(uint32_t milliseconds, int32_t wakeHandle) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Rounding up keeps a rest of 0.4 ms from becoming a poll of 0 ms, which would spin until
        // the end.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            return;
        }
        pollfd pfd{wakeHandle, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left));
        // A signal resumes the wait for the time left; a wake or another poll error ends it.
        if (ready != 0 && !(ready < 0 && errno == EINTR)) {
            return;
        }
    }
}

CLinkSleeper::SleepFunction g_sleepFunction = &SleepForReal;
void* g_sleepContext = nullptr;

}  // namespace

void CLinkSleeper::Sleep(uint32_t milliseconds, int32_t wakeHandle) {
    if (g_sleepFunction == &SleepForReal && wakeHandle >= 0) {
        SleepOrWake(milliseconds, wakeHandle);
    } else {
        g_sleepFunction(g_sleepContext, milliseconds);
    }
}

void CLinkSleeper::Replace(SleepFunction function, void* context) {
    g_sleepFunction = function != nullptr ? function : &SleepForReal;
    g_sleepContext = function != nullptr ? context : nullptr;
}
