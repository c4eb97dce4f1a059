/*
 * Polls the table's meters one after another on a thread of its own, which a start launches once
 * the link is open and the driver loaded, and a stop ends and joins. Each pass reads a meter into
 * a local reading, stores that in the meter's record and then publishes from the record, so
 * storing has to come before publishing.
 */
#include "opcserver/CPollService.h"

#include <bit>
#include <cstring>

#include "drivers/CStationDevice.h"

CPollService::CPollService(CMeterTable& table, CServerCallback& callback, Parts parts,
                           std::function<void()> refresh)
    : m_table(table), m_callback(callback), m_parts(parts), m_refresh(std::move(refresh)) {}

CPollService::~CPollService() {
    StopService();
}

StartResult CPollService::StartService(const _tagComParam& param) {
    if (IsRunning())
        return StartResult::Started;
    if (!m_parts.link.Open(param))
        return StartResult::PortFailed;
    m_pDevice = m_parts.loader.Load();
    // The link is already open here, so a failed load has to close it again.
    if (m_pDevice == nullptr) {
        m_parts.link.Close();
        return StartResult::DriverFailed;
    }
    m_pDevice->Attach(m_parts.link.Master());
    // A stop leaves the event set; without the reset a restarted thread would leave its loop at
    // once.
    m_stop.Reset();
    m_thread = std::thread(&CPollService::PollThread, this);
    return StartResult::Started;
}

void CPollService::StopService() {
    if (!IsRunning())
        return;
    // Set before the interrupt, so that a read cut short finds the stop and its result is dropped.
    // The link is closed only after the join, when the thread no longer uses it.
    m_stop.Set();
    m_parts.link.Interrupt();
    m_thread.join();
    m_parts.link.Close();
}

void CPollService::PollThread() {
    while (!m_stop.IsSet()) {
        PollMeters();
        m_parts.sleeper.Sleep(kCyclePauseMs);
    }
}

void CPollService::PollMeters() {
    for (CMeter& meter : m_table) {
        if (m_stop.IsSet())
            return;
        const MeterReading reading = ReadMeter(*meter.info);
        m_pDevice->SetReadMode(kDetectReadMode);
        if (m_stop.IsSet())
            return;  // the read may have been cut short by the stop: keep nothing of it
        StoreReading(*meter.info, reading);
        m_callback.PublishMeter(meter, reading.poll, m_parts.clock.Now());
        if (m_refresh)
            m_refresh();
    }
}

CPollService::MeterReading CPollService::ReadMeter(const _tagStationInfo& info) {
    MeterReading reading;
    reading.poll.valuesRead =
        m_pDevice->ReadInstantValues(info.nAddr, info.nChnl, reading.words) != 0;
    if (reading.poll.valuesRead && info.bIsAcc != 0)
        reading.poll.totalsRead =
            m_pDevice->ReadTotals(info.nAddr, 0, info.nChnl, reading.totals) != 0;
    return reading;
}

void CPollService::StoreReading(_tagStationInfo& info, const MeterReading& reading) {
    std::lock_guard lock(m_recordLock);
    info.bConnected = reading.poll.valuesRead ? 1 : 0;
    // After a failed read the record keeps its last values and only bConnected changes.
    if (reading.poll.valuesRead) {
        for (int c = 0; c < info.nChnl; ++c)
            info.fValue[c] = std::bit_cast<float>(reading.words[c]);
    }
    if (reading.poll.totalsRead)
        std::memcpy(info.dTotal, reading.totals, sizeof(double) * info.nChnl);
}
