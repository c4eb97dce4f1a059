#include "link/CLinkSleeper.h"

#include <chrono>
#include <thread>

namespace {

void SleepForReal(void*, uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CLinkSleeper::SleepFunction g_sleepFunction = &SleepForReal;
void* g_sleepContext = nullptr;

}  // namespace

void CLinkSleeper::Sleep(uint32_t milliseconds) {
    g_sleepFunction(g_sleepContext, milliseconds);
}

void CLinkSleeper::Replace(SleepFunction function, void* context) {
    g_sleepFunction = function != nullptr ? function : &SleepForReal;
    g_sleepContext = function != nullptr ? context : nullptr;
}
