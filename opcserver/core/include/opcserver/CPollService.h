#pragma once
// The server's service: opens the line, loads the station-polling driver and runs one poll
// thread that reads every meter in turn, keeps its latest values in its record and publishes
// them in the meter's items. The refresh callback is called (from the poll thread) after
// every meter; it must only post a notice, never wait for the thread that stops the service.
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "acquisition/CAcqSleeper.h"
#include "opcserver/CServerCallback.h"
#include "opcserver/CStopEvent.h"
#include "opcserver/ServiceParts.h"
#include "opcserver/StationInfo.h"

enum class StartResult { Started, PortFailed, DriverFailed };

class CPollService {
  public:
    struct Parts {
        CServiceLink& link;
        CStationLoader& loader;
        CServiceClock& clock;
        CAcqSleeper& sleeper;
    };

    static constexpr uint32_t kCyclePauseMs = 100;
    // After every meter the driver detects the next meter's register map again.
    static constexpr int32_t kDetectReadMode = 10;

    CPollService(CMeterTable& table, CServerCallback& callback, Parts parts,
                 std::function<void()> refresh);
    ~CPollService();
    CPollService(const CPollService&) = delete;
    CPollService& operator=(const CPollService&) = delete;

    // Running already: Started, nothing changes.
    StartResult StartService(const _tagComParam& param);
    // Waits for the poll thread to end, then closes the line. Stopped already: nothing.
    void StopService();
    bool IsRunning() const { return m_thread.joinable(); }

    // One poll cycle over the table; ends early when the stop event is set.
    void PollMeters();
    // Guards the records' connected flags, values and totals against the poll thread.
    std::mutex& RecordLock() { return m_recordLock; }

  private:
    struct MeterReading {
        MeterPoll poll;
        uint32_t words[kMeterMaxChannels] = {};
        double totals[kMeterMaxChannels] = {};
    };

    void PollThread();
    // The serial exchanges of one meter, outside every lock.
    MeterReading ReadMeter(const _tagStationInfo& info);
    void StoreReading(_tagStationInfo& info, const MeterReading& reading);

    CMeterTable& m_table;
    CServerCallback& m_callback;
    Parts m_parts;
    std::function<void()> m_refresh;
    CStationDevice* m_pDevice = nullptr;
    CStopEvent m_stop;
    std::mutex m_recordLock;
    std::thread m_thread;
};
