#pragma once
// Runs the sterilisation export on a thread of its own, owned and joined here. The job is a
// copy; the callbacks run on that thread, and the caller turns them into queued signals.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "reports/SterWorkbook.h"

class CSterExportWorker {
  public:
    using Progress = std::function<void(long record)>;
    using Finished = std::function<void(SterExportResult result)>;

    CSterExportWorker() = default;
    // Waits for a running export.
    ~CSterExportWorker();
    CSterExportWorker(const CSterExportWorker&) = delete;
    CSterExportWorker& operator=(const CSterExportWorker&) = delete;

    // Resets the cancel event, then writes the workbook at path on a new thread. False (and
    // nothing started) while an export still runs.
    bool Start(const SterExportJob& job, const std::string& path, CCancelEvent& cancel,
               Progress progress, Finished finished);
    // Waits until the thread of the last export has ended.
    void Wait();
    bool Running() const { return m_running.load(); }

  private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
