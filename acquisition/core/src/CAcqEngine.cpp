/*
 * Takes one acquisition from the serial link to the temporary data file in a fixed order:
 * StartSetup, FinishSetup, Begin, one OnTick per timer period, Stop. The set-up worker fills
 * m_staging, m_modelCode, m_device and m_setupOutcome without a lock; the join in FinishSetup is
 * what makes them fit to read on the user-interface thread. From Begin on, values and totals cross
 * from the poll thread through m_shared under its mutex, and RecordSample writes the values to the
 * file. Failure, cancel and stop all end in Release, which lets go of the driver and the link
 * together.
 */
#include "acquisition/CAcqEngine.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "acquisition/CAcqClock.h"
#include "acquisition/CConfigReader.h"
#include "acquisition/CDriverLoader.h"
#include "acquisition/CPollLoop.h"
#include "acquisition/CSetupProgress.h"
#include "datafile/CQFile.h"
#include "drivers/DriverName.h"

namespace {
// The identity probes store at most 256 bytes; one more for the closing zero.
constexpr size_t kIdentitySize = 257;
// The round chart turns once a day and shows ten rings.
constexpr uint8_t kRoundChartDaily = 2;
constexpr uint8_t kRoundChartRings = 10;
constexpr int kMillisecondsPerSecond = 1000;

// The length test keeps codes of one or two characters from being indexed past their end: "ABK1"
// is scheduled, "AB" is not.
bool HasScheduledPolling(const std::string& model) {
    return model.size() > 2 && model[2] == 'K';
}

// Ends the set-up worker's reports however it leaves.
class CFinishedReport {
  public:
    explicit CFinishedReport(CSetupProgress& progress) : m_progress(progress) {}
    ~CFinishedReport() { m_progress.Finished(); }
    CFinishedReport(const CFinishedReport&) = delete;
    CFinishedReport& operator=(const CFinishedReport&) = delete;

  private:
    CSetupProgress& m_progress;
};
}  // namespace

CAcqEngine::CAcqEngine(CQFile& file, CAcqClock& clock, CAcqSleeper& sleeper, CDriverLoader& loader)
    : m_file(file), m_clock(clock), m_sleeper(sleeper), m_loader(loader) {
    // StoreTotal calls this with the values mutex held, so the sink must not lock that mutex
    // again. It captures this, which stays valid because the engine cannot be copied and owns
    // m_shared.
    m_shared.SetTotalSink([this](int ch, int64_t total) { m_file.SetChannelTotal(ch, total); });
}

// Cancelling first keeps the join from waiting for a whole configuration read, and a std::thread
// that is still joinable must not be destroyed. Stop does nothing unless acquiring, so the
// separate Release covers a set-up that succeeded but was never followed by Begin.
CAcqEngine::~CAcqEngine() {
    RequestCancel();
    if (m_setupThread.joinable())
        m_setupThread.join();
    Stop();
    Release();
}

// The flag is set before the interrupt, so a worker whose read is cut short already finds it set
// at its next check.
void CAcqEngine::RequestCancel() {
    m_cancel.store(true);
    m_link.Interrupt();
}

bool CAcqEngine::StartSetup(const _tagComParam& param, CSetupProgress& progress) {
    // The thread stays joinable after the worker has ended, so every set-up has to go through
    // FinishSetup before another can start.
    if (m_link.IsOpen() || m_setupThread.joinable())
        return false;
    m_cancel.store(false);
    // The parameters are copied into the worker, but progress is held by reference and must live
    // until the worker is joined.
    m_setupThread = std::thread([this, param, &progress] {
        // Declared first so that it is destroyed last: Finished is reported only after the outcome
        // is stored and any Release is done.
        CFinishedReport report(progress);
        m_setupOutcome = RunSetup(param, progress);
        if (m_setupOutcome.result != SetupOutcome::Done)
            Release();
    });
    return true;
}

// Runs on the worker. The early returns leave the link or driver as they are, because the calling
// lambda releases both for any outcome but Done.
SetupOutcome CAcqEngine::RunSetup(const _tagComParam& param, CSetupProgress& progress) {
    m_staging = AcqConfig{};
    if (m_link.Open(&param) == 0)
        return SetupOutcome::Fail(kTextOpenPortFailed);
    if (SetupOutcome outcome = Identify(); outcome.result != SetupOutcome::Done)
        return outcome;
    m_staging.interval = std::max(1, param.nInterval);
    // The longest interval depends on the model code, so this check has to follow Identify; it
    // precedes LoadDriver so that a refused interval loads no driver.
    if (SetupOutcome outcome = CheckInterval(m_staging.interval);
        outcome.result != SetupOutcome::Done)
        return outcome;
    if (SetupOutcome outcome = LoadDriver(); outcome.result != SetupOutcome::Done)
        return outcome;
    m_staging.address = static_cast<uint8_t>(param.nAddress & 0xFF);
    CConfigReader reader(*m_device, m_cancel, progress);
    return reader.Read(m_link, m_staging);
}

// The first identity probe that answers gives the model code.
SetupOutcome CAcqEngine::Identify() {
    uint8_t identity[kIdentitySize] = {};
    int32_t count = m_link.IdentifyAscii(identity);
    if (count == 0)
        count = m_link.Identify(identity);
    if (count == 0)
        count = m_link.IdentifyShort(identity);
    // The clamp keeps the closing zero inside the buffer: a count of 256 writes to the last byte,
    // and a negative count gives an empty code, which fails below.
    identity[std::clamp<int32_t>(count, 0, kIdentitySize - 1)] = 0;
    const std::string code(reinterpret_cast<const char*>(identity));
    if (code.empty())
        return SetupOutcome::Fail(kTextCommFailed);
    m_modelCode = FixModelCode(code);
    CQFile::FitText(m_staging.model, m_modelCode, sizeof m_staging.model);
    return {SetupOutcome::Done};
}

SetupOutcome CAcqEngine::CheckInterval(int interval) const {
    if (interval > CQFile::LongestInterval(m_modelCode))
        return SetupOutcome::Fail(kTextIntervalTooLong);
    return {SetupOutcome::Done};
}

SetupOutcome CAcqEngine::LoadDriver() {
    const std::string name = DriverNameFromModelCode(m_modelCode);
    m_device = name.empty() ? nullptr : m_loader.Load(name);
    if (m_device == nullptr)
        return SetupOutcome::Fail(kTextNoDriver);
    return {SetupOutcome::Done};
}

// The device pointer is dropped before Free makes it invalid, and the link closes last because the
// device was attached to it. A failed set-up gets here twice, from the worker and from
// FinishSetup, so Free and Close are also called with nothing loaded or open.
void CAcqEngine::Release() {
    m_device = nullptr;
    m_loader.Free();
    m_link.Close();
}

// Call once for each StartSetup: m_setupOutcome keeps its value, so another call after a success
// would commit the same staging header again.
SetupOutcome CAcqEngine::FinishSetup(const _tagViewDef& view) {
    if (m_setupThread.joinable())
        m_setupThread.join();
    SetupOutcome outcome = m_setupOutcome;
    // A cancel that came after the worker had finished is honoured here.
    if (outcome.result == SetupOutcome::Done && m_cancel.load())
        outcome = {SetupOutcome::Cancelled};
    if (outcome.result == SetupOutcome::Done && !CommitConfig(view))
        outcome = SetupOutcome::Fail(kTextTempFileFailed);
    // After a late cancel or a failed commit the worker has left link and driver open, so they are
    // released here.
    if (outcome.result != SetupOutcome::Done)
        Release();
    m_started = outcome.result == SetupOutcome::Done;
    return outcome;
}

bool CAcqEngine::CommitConfig(const _tagViewDef& view) {
    const AcqConfig& c = m_staging;
    // The previous acquisition's records go with the old temporary file: nothing is left
    // unsaved unless the new file is made.
    m_file.Close();
    m_saved = true;
    std::memcpy(m_file.m_szModel, c.model, sizeof c.model);
    std::memcpy(m_file.m_szDevice, c.device, sizeof c.device);
    m_file.m_nCapacity = c.capacity;
    m_file.m_nValueSize = c.valueSize;
    m_file.m_nInterval = c.interval;
    m_file.m_nAddress = c.address;
    m_file.m_nChannels = static_cast<uint8_t>(c.channels);
    m_file.m_nRecordBytes = static_cast<uint8_t>(c.channels * c.valueSize);
    m_file.m_nRevolution = kRoundChartDaily;
    m_file.m_nRingStart = 0;
    m_file.m_nRequested = 0;
    m_file.m_nLabels = 0;
    // Runs over all the file's channel slots, not just those in use, so nothing of the previous
    // acquisition stays in the unused ones.
    for (int ch = 0; ch < CQFile::kMaxChannels; ++ch) {
        _tagChnlInfo& info = m_file.m_Chnl[ch];
        info = _tagChnlInfo{};
        if (ch >= c.channels)
            continue;
        const AcqChannelConfig& in = c.channel[static_cast<size_t>(ch)];
        std::memcpy(info.szName, in.name, sizeof info.szName);
        std::memcpy(info.szUnit, in.unit, sizeof info.szUnit);
        const std::pair<ChannelSetting, const uint8_t*> settings[] = {
            {kRangeLow, in.rangeLow},       {kRangeHigh, in.rangeHigh},
            {kAlarmLowLow, in.alarmLowLow}, {kAlarmLow, in.alarmLow},
            {kAlarmHigh, in.alarmHigh},     {kAlarmHighHigh, in.alarmHighHigh},
            {kHysteresis, in.hysteresis}};
        for (const auto& [setting, bytes] : settings)
            std::memcpy(&info.bfSetting[setting], bytes, 3);
        info.nType = in.signalType;
        info.nState = in.state;
        // The view has eight channel colours, which repeat: channel index 8 takes colour 0 again.
        info.clrChnl = view.clrChnl[ch % 8];
        info.nPenWidth = 1;
    }
    if (!m_file.CreateTempFile())
        return false;
    m_file.m_fYLow = view.fYLow;
    m_file.m_fYHigh = view.fYHigh;
    m_file.m_clrGrid = view.clrGrid;
    m_file.m_clrBk = view.clrBk;
    m_file.m_nXMode = view.nXMode;
    m_file.m_nYMode = view.nYMode;
    m_file.m_nXGrids = view.nXGrids;
    m_file.m_nYGrids = view.nYGrids;
    m_file.m_bGridShown = 1;
    m_file.m_nRingCount = kRoundChartRings;
    m_file.SetStartTime(0);
    m_file.SetEndTime(0);
    if (!m_file.WriteHeader()) {
        m_file.Close();  // deletes the temporary file it made
        return false;
    }
    m_saved = false;
    return true;
}

void CAcqEngine::Begin() {
    // m_started stays true after Stop, but the device is null by then, so acquiring again needs a
    // new set-up.
    if (!m_started || m_acquiring || m_device == nullptr)
        return;
    // Has to come before the thread starts; resetting the events later could wipe out a first-data
    // event already set and leave the wait below blocked.
    m_shared.Prepare();
    m_sampleCounter = 0;
    StartPollThread();
    // Blocks the user-interface thread until the first read has returned, whether or not it
    // succeeded. On the one-second schedule that read comes about a second after the start.
    m_shared.FirstData().Wait();
    // Stop leaves this flag false, and OnTick would end the acquisition at its first tick if it
    // were not raised here.
    m_shared.SetCommunicationOk(true);
    // Acquiring before the first record, so a file that the first record fills stops too.
    m_acquiring = true;
    RecordSample(true);
}

void CAcqEngine::StartPollThread() {
    m_poll = std::make_unique<CPollLoop>(*m_device, m_shared, m_clock, m_sleeper,
                                         m_file.GetChannelCount(), m_file.m_nValueSize);
    const bool scheduled = HasScheduledPolling(m_modelCode);
    // The thread holds a plain pointer to the loop, so m_poll may be reset only after the join, as
    // Stop does.
    m_pollThread = std::thread([poll = m_poll.get(), scheduled] {
        if (scheduled)
            poll->RunTimed();
        else
            poll->RunNormal();
    });
}

CAcqEngine::Tick CAcqEngine::OnTick() {
    if (!m_acquiring)
        return Tick::Idle;
    if (m_shared.IsCommunicationOk())
        return RecordSample(false);
    Stop();
    return Tick::CommunicationLost;
}

CAcqEngine::Tick CAcqEngine::RecordSample(bool first) {
    // Catches a capacity of 0 before anything is written.
    if (m_sampleCounter >= m_file.GetCapacity()) {
        Stop();
        return Tick::FileFull;
    }
    m_shared.ReadValues([this](const uint8_t* values) {
        m_file.WriteSample(values, static_cast<int>(m_sampleCounter));
    });
    ++m_sampleCounter;
    // With a capacity of 10, the tenth record raises the counter to 10, so that same call stops
    // and returns FileFull.
    const bool full = m_sampleCounter >= m_file.GetCapacity();
    // Stop joins the poll thread, which may be waiting for the values mutex, so it must not be
    // called from inside the ReadValues callback above.
    if (full)
        Stop();
    if (first)
        m_file.SetStartTime(m_clock.WallSeconds());
    m_file.SetEndTime(m_file.GetStartTime());
    return full ? Tick::FileFull : Tick::Recorded;
}

void CAcqEngine::Stop() {
    if (!m_acquiring)
        return;
    m_file.SetEndTime(m_file.GetStartTime());
    m_link.Interrupt();
    m_shared.StopEvent().Set();
    // The poll loop uses the device and the link until it returns, so it has to be joined before
    // Release.
    if (m_pollThread.joinable())
        m_pollThread.join();
    m_poll.reset();
    Release();
    m_acquiring = false;
    m_shared.SetCommunicationOk(false);
}

bool CAcqEngine::SaveAs(const std::string& path) {
    bool saved = false;
    // The poll thread changes the channel totals in the same file object, so the lock holds them
    // still while the copy is written.
    WithValuesLocked([&] { saved = m_file.SaveAs(path); });
    if (saved)
        m_saved = true;
    return saved;
}

// The mutex is not recursive: a function passed here must not call RecordSample, SaveAs, Stop or
// this method, or it can deadlock.
void CAcqEngine::WithValuesLocked(const std::function<void()>& function) {
    m_shared.ReadValues([&](const uint8_t*) { function(); });
}

bool CAcqEngine::IsDriverLoaded() const {
    return m_loader.IsLoaded();
}

int CAcqEngine::TimerPeriodMs() const {
    // Multiplied in 64 bits and then capped: 3,000,000 seconds would be 3,000,000,000 ms, more
    // than an int holds, and gives INT_MAX.
    const int64_t period = int64_t{m_file.GetInterval()} * kMillisecondsPerSecond;
    return static_cast<int>(std::min<int64_t>(period, INT_MAX));
}
