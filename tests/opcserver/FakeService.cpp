/*
 * Answers reads from m_meters under m_mutex and records what was asked. Busy counts a read before
 * it takes the mutex, so overlapping callers show in m_mostAtOnce even though the table serves one
 * at a time. To hold a read, a test calls HoldNextRead, then WaitUntilHeld, then Interrupt, with
 * m_changed waking each side.
 */
#include "FakeService.h"

#include <algorithm>
#include <bit>
#include <thread>

struct CFakeStation::Busy {
    explicit Busy(CFakeStation& station) : m_station(station) {
        const int inside = ++m_station.m_inside;
        int most = m_station.m_mostAtOnce;
        // A failed exchange reloads most, so the loop ends with inside stored or with a value at
        // least as large found there.
        while (inside > most && !m_station.m_mostAtOnce.compare_exchange_weak(most, inside)) {
        }
    }
    ~Busy() { --m_station.m_inside; }
    CFakeStation& m_station;
};

void CFakeStation::SetMeter(uint8_t station, FakeMeter meter) {
    std::lock_guard lock(m_mutex);
    m_meters[station] = std::move(meter);
}

void CFakeStation::SetAnswers(uint8_t station, bool answers, bool totalsAnswer) {
    std::lock_guard lock(m_mutex);
    m_meters[station].answers = answers;
    m_meters[station].totalsAnswer = totalsAnswer;
}

void CFakeStation::HoldNextRead(uint8_t station) {
    std::lock_guard lock(m_mutex);
    m_holdStation = station;
    // Clears an earlier Interrupt, which would otherwise let the held read return without waiting.
    m_interrupted = false;
}

void CFakeStation::WaitUntilHeld() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_held; });
}

void CFakeStation::Interrupt() {
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
}

void CFakeStation::SetReadMode(int32_t) {
    ++m_readModeCalls;
}

int32_t CFakeStation::Attach(CModbusMaster*) {
    ++m_attaches;
    return 1;
}

int32_t CFakeStation::ReadInstantValues(uint8_t station, int16_t count, uint32_t* values) {
    Busy busy(*this);
    std::unique_lock lock(m_mutex);
    m_valueReads.emplace_back(station, count);
    if (m_holdStation == station) {
        // Cleared first, so only one read is held; the wait below releases m_mutex, which lets
        // Interrupt in.
        m_holdStation = -1;
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_interrupted; });
        return 0;
    }
    const auto found = m_meters.find(station);
    if (found == m_meters.end() || !found->second.answers)
        return 0;
    // Floats travel as their raw bits, so 1.0f arrives as 0x3F800000.
    for (int c = 0; c < count; ++c)
        values[c] = std::bit_cast<uint32_t>(found->second.values.at(c));
    return 1;
}

int32_t CFakeStation::ReadTotals(uint8_t station, int16_t first, int16_t count, double* totals) {
    Busy busy(*this);
    std::lock_guard lock(m_mutex);
    const FakeMeter& meter = m_meters.at(station);
    if (!meter.totalsAnswer)
        return 0;
    std::copy_n(meter.totals.begin() + first, count, totals);
    return 1;
}

std::vector<std::pair<uint8_t, int16_t>> CFakeStation::ValueReads() {
    std::lock_guard lock(m_mutex);
    return m_valueReads;
}

void CVirtualTime::Sleep(uint32_t milliseconds) {
    ++m_pauses;
    m_ms += milliseconds;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}
