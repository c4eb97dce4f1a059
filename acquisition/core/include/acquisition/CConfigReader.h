#pragma once
// The set-up's conversation with the driver: lends it the link, then reads capacity, value
// size, device name, channel count and every channel's settings into the staging header.
// Runs on the set-up worker; checks the cancel flag between the steps.
#include <atomic>

#include "acquisition/AcqConfig.h"
#include "acquisition/SetupOutcome.h"

class CDevice;
class CModbusMaster;
class CSetupProgress;

class CConfigReader {
  public:
    // The latest values hold at most this many bytes a record (64 channels of 2 bytes).
    static constexpr int kMaxRecordBytes = 128;

    CConfigReader(CDevice& device, const std::atomic<bool>& cancel, CSetupProgress& progress);

    // config.model must hold the model code already.
    SetupOutcome Read(CModbusMaster& link, AcqConfig& config);

  private:
    bool Cancelled() const { return m_cancel.load(); }
    bool ReadChannel(int channel, const AcqConfig& config, AcqChannelConfig& out);
    bool ReadSettings(int16_t channel, AcqChannelConfig& out);

    CDevice& m_device;
    const std::atomic<bool>& m_cancel;
    CSetupProgress& m_progress;
};
