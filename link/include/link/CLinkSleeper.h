#pragma once
// The one place where the recorder link pauses. By default a pause sleeps the calling
// thread; tests replace the sleeper to record the pauses without waiting. Each module that
// compiles the link (the program, every driver plug-in) has its own sleeper.
#include <cstdint>

class CLinkSleeper {
  public:
    using SleepFunction = void (*)(void* context, uint32_t milliseconds);

    // Pauses for the given time through the current sleeper. Real sleeping ends early when
    // the wake descriptor (negative: none) becomes readable.
    static void Sleep(uint32_t milliseconds, int32_t wakeHandle = -1);
    // Installs a sleeper; a null function restores real sleeping. Not for use while another
    // thread is pausing through the link.
    static void Replace(SleepFunction function, void* context);
};
