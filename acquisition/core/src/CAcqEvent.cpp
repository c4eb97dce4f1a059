/*
 * Keeps the event as a flag under a mutex, so a Set that comes before the Wait is not lost;
 * several Sets before one wait count as one.
 */
#include "acquisition/CAcqEvent.h"

void CAcqEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_one();
}

void CAcqEvent::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

void CAcqEvent::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_set; });
    m_set = false;
}

bool CAcqEvent::TryWait() {
    std::lock_guard lock(m_mutex);
    const bool was = m_set;
    m_set = false;
    return was;
}
