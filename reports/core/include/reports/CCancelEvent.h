#pragma once
// An auto-reset cancel event: set by one thread, taken by the worker that tests it once per
// row or block; a test that finds it set also resets it.
#include <atomic>

class CCancelEvent {
  public:
    void Set() { m_set.store(true); }
    void Reset() { m_set.store(false); }
    // True once for each Set.
    bool Take() { return m_set.exchange(false); }

  private:
    std::atomic<bool> m_set{false};
};
