#pragma once
// A manual-reset event: once set it stays set for every test until Reset.
#include <atomic>

class CStopEvent {
  public:
    void Set() { m_set = true; }
    void Reset() { m_set = false; }
    bool IsSet() const { return m_set; }

  private:
    std::atomic<bool> m_set{false};
};
