#pragma once
// The poll service's parts for tests: a line that always opens, a driver whose meters answer
// from a table, and virtual time.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "acquisition/CAcqSleeper.h"
#include "drivers/CStationDevice.h"
#include "opcserver/ServiceParts.h"

// One meter as the fake driver answers it.
struct FakeMeter {
    std::vector<float> values;
    std::vector<double> totals;
    bool answers = true;
    bool totalsAnswer = true;
};

class CFakeStation : public CStationDevice {
  public:
    void SetMeter(uint8_t station, FakeMeter meter);
    void SetAnswers(uint8_t station, bool answers, bool totalsAnswer = true);
    // The next value read of the station waits until Interrupt, then fails.
    void HoldNextRead(uint8_t station);
    void WaitUntilHeld();
    void Interrupt();

    void SetReadMode(int32_t mode) override;
    int32_t ReadInstantValues(uint8_t station, int16_t count, uint32_t* values) override;
    int32_t Attach(CModbusMaster*) override;
    int32_t ReadTotals(uint8_t station, int16_t first, int16_t count, double* totals) override;
    int32_t ShowMessage(const char*) override { return 1; }

    std::vector<std::pair<uint8_t, int16_t>> ValueReads();
    int ReadModeCalls() const { return m_readModeCalls; }
    int Attaches() const { return m_attaches; }
    int MostAtOnce() const { return m_mostAtOnce; }

  private:
    struct Busy;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<uint8_t, FakeMeter> m_meters;
    std::vector<std::pair<uint8_t, int16_t>> m_valueReads;
    int m_holdStation = -1;
    bool m_held = false;
    bool m_interrupted = false;
    std::atomic<int> m_readModeCalls{0};
    std::atomic<int> m_attaches{0};
    std::atomic<int> m_inside{0};
    std::atomic<int> m_mostAtOnce{0};
};

class CFakeLink : public CServiceLink {
  public:
    explicit CFakeLink(CFakeStation& station) : m_station(station) {}
    bool Open(const _tagComParam&) override {
        ++m_openCalls;
        return m_opens;
    }
    void Close() override { ++m_closes; }
    void Interrupt() override {
        if (m_onInterrupt)
            m_onInterrupt();
        m_station.Interrupt();
    }
    CModbusMaster* Master() override { return nullptr; }

    bool m_opens = true;
    int m_openCalls = 0;
    int m_closes = 0;
    std::function<void()> m_onInterrupt;  // called as a stop begins, before its wait

  private:
    CFakeStation& m_station;
};

class CFakeLoader : public CStationLoader {
  public:
    explicit CFakeLoader(CFakeStation& station) : m_station(station) {}
    CStationDevice* Load() override {
        ++m_loads;
        return m_present ? &m_station : nullptr;
    }
    bool m_present = true;
    int m_loads = 0;

  private:
    CFakeStation& m_station;
};

// Virtual time: every pause moves the clock on (and yields the processor for a moment).
class CVirtualTime : public CServiceClock, public CAcqSleeper {
  public:
    FILETIME Now() override { return FileTimeFromUnixMs(m_ms); }
    void Sleep(uint32_t milliseconds) override;
    int64_t Ms() const { return m_ms; }
    int Pauses() const { return m_pauses; }

  private:
    std::atomic<int64_t> m_ms{1'765'000'000'000};
    std::atomic<int> m_pauses{0};
};
