#pragma once
// A recorder holding a history on "COM5" of a test's own program folder, the serial
// parameters to reach it, and readers for what an upload leaves on disk.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "recsim/CRecorderSim.h"
#include "recsim/CSimServer.h"
#include "recsim/HistoryProfiles.h"
#include "settings/ComParam.h"
#include "upload/UploadJob.h"

// 2024-03-05 12:00:00 UTC: a multiple of every record interval.
inline constexpr int64_t kNewestRecord = 1709640000;

class UploadRig {
  public:
    explicit UploadRig(const SimHistory& history);

    const SimHistory& History() const { return m_history; }
    CRecorderSim& Sim() { return *m_sim; }
    _tagComParam Param() const;
    std::string File(const std::string& name) const { return m_folder.File(name); }
    const std::string& Folder() const { return m_folder.Path(); }
    // The device "COM5" leads to.
    const std::string& Line() const { return m_server->SlavePath(); }
    // The adapter pulled out (the line's pseudo-terminal gone, "COM5" leading nowhere) and
    // plugged in again (a new pseudo-terminal, "COM5" pointed at it); the recorder and its
    // history stay as they are.
    void Unplug();
    void Plug();
    bool IsPlugged() const { return m_server != nullptr; }

  private:
    TempFolder m_folder;
    SimHistory m_history;
    std::unique_ptr<CRecorderSim> m_sim;
    std::unique_ptr<CSimServer> m_server;
};

SimHistory HistoryOf(const std::string& plugin, int channels, int interval,
                     uint32_t ringPointer = 0);

// Collects what a preparation or a transfer reports; can ask for a cancel on the way.
class RecordingProgress : public IUploadProgress {
  public:
    void OnProgressRange(int maximum) override { ranges.push_back(maximum); }
    void OnProgress(int position) override;
    void OnRemainingTime(const std::string& text) override { texts.push_back(text); }

    std::vector<int> ranges;
    std::vector<int> positions;
    std::vector<std::string> texts;
    int cancelAt = -1;  // position at which onCancel runs
    std::function<void()> onCancel;
};

// How many descriptors of this process are open on the device (also after it was removed).
int DescriptorsOn(const std::string& device);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
