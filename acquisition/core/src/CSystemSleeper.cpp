/*
 * Blocks the calling thread for at least the given milliseconds.
 */
#include "acquisition/CSystemSleeper.h"

#include <chrono>
#include <thread>

void CSystemSleeper::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
