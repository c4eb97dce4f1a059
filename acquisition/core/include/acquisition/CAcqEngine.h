#pragma once
// Live acquisition from one recorder into the temporary data file "temp.tmp". The set-up runs
// on a worker thread of its own (open the link, identify the recorder, load its driver, read
// its configuration into a staging header); the user-interface thread joins it and commits the
// header into a fresh temporary file. Then a poll thread keeps the latest values of all
// channels, and each tick of the view's sampling timer writes them as the next record. The
// stop ends the poll thread, frees the driver and closes the link; the records stay until the
// next start.
//
// Threads: StartSetup, FinishSetup, Begin, OnTick, RecordSample, Stop and SaveAs belong to the
// user-interface thread; RequestCancel may come from anywhere.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/AcqConfig.h"
#include "acquisition/CAcqShared.h"
#include "acquisition/SetupOutcome.h"
#include "link/CModbusMaster.h"
#include "settings/ComParam.h"
#include "settings/ViewDef.h"

class CAcqClock;
class CAcqSleeper;
class CDevice;
class CDriverLoader;
class CPollLoop;
class CQFile;
class CSetupProgress;

class CAcqEngine {
  public:
    enum class Tick { Idle, Recorded, FileFull, CommunicationLost };

    // The engine borrows the data file, the clocks and the loader; they outlive it.
    CAcqEngine(CQFile& file, CAcqClock& clock, CAcqSleeper& sleeper, CDriverLoader& loader);
    ~CAcqEngine();
    CAcqEngine(const CAcqEngine&) = delete;
    CAcqEngine& operator=(const CAcqEngine&) = delete;

    // Starts the set-up worker with a copy of the serial parameters; false when the link is
    // open already (acquiring) or a set-up runs.
    bool StartSetup(const _tagComParam& param, CSetupProgress& progress);
    // Asks a running set-up to end; honoured at its next check or by FinishSetup. A read the
    // set-up is waiting on ends at once.
    void RequestCancel();
    // Joins the worker. Done: the staging header went into a fresh temporary file with the
    // display defaults, and the link stays open for Begin. Otherwise the link is closed, the
    // driver freed and the data file untouched (unless the temporary file could not be made).
    SetupOutcome FinishSetup(const _tagViewDef& view);
    // After a successful set-up: starts the poll thread, waits for its first value read and
    // writes the first record. Acquiring afterwards unless that record filled the file.
    void Begin();
    // The sampling timer: records a sample, or stops when communication failed.
    Tick OnTick();
    // Writes the latest values as the next record; FileFull when the file is full now, in
    // which case acquisition has stopped.
    Tick RecordSample(bool first);
    // Ends the poll thread (interrupting any read or pause it waits on), frees the driver and
    // closes the link.
    void Stop();
    // Writes the records to a native data file; the data stays unsaved when that fails.
    bool SaveAs(const std::string& path);
    // Runs the function under the values mutex (the poll thread stores totals under it).
    void WithValuesLocked(const std::function<void()>& function);

    bool IsAcquiring() const { return m_acquiring; }
    bool IsStarted() const { return m_started; }
    bool IsSaved() const { return m_saved; }
    bool IsSettingUp() const { return m_setupThread.joinable(); }
    bool IsLinkOpen() const { return m_link.IsOpen() != 0; }
    bool IsDriverLoaded() const;
    bool IsCommunicationOk() const { return m_shared.IsCommunicationOk(); }
    uint32_t SampleCount() const { return m_sampleCounter; }
    int TimerPeriodMs() const;

  private:
    SetupOutcome RunSetup(const _tagComParam& param, CSetupProgress& progress);
    SetupOutcome Identify();
    // The file's header holds the record interval in one byte (two in the K family).
    SetupOutcome CheckInterval(int interval) const;
    SetupOutcome LoadDriver();
    void Release();
    bool CommitConfig(const _tagViewDef& view);
    void StartPollThread();

    CQFile& m_file;
    CAcqClock& m_clock;
    CAcqSleeper& m_sleeper;
    CDriverLoader& m_loader;
    CModbusMaster m_link;
    CDevice* m_device = nullptr;
    CAcqShared m_shared;
    AcqConfig m_staging{};
    std::string m_modelCode;
    std::atomic<bool> m_cancel{false};
    SetupOutcome m_setupOutcome;
    std::thread m_setupThread;
    std::unique_ptr<CPollLoop> m_poll;
    std::thread m_pollThread;
    uint32_t m_sampleCounter = 0;
    bool m_acquiring = false;
    bool m_started = false;
    bool m_saved = true;
};
