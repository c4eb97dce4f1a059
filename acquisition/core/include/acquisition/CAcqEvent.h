#pragma once
// An auto-reset event: Set wakes one waiter, or the next one to come; a successful wait or
// test resets it.
#include <condition_variable>
#include <mutex>

class CAcqEvent {
  public:
    void Set();
    void Reset();
    // Blocks until the event is set, then resets it.
    void Wait();
    // True (and reset) when the event is set; never blocks.
    bool TryWait();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};
