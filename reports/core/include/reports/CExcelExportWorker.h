#pragma once
// Runs an export job on a thread of its own, owned and joined here. The callbacks run on
// that thread; the caller turns them into queued signals.
#include <functional>
#include <memory>
#include <thread>

#include "reports/CExcelExportJob.h"

class CCancelEvent;
class CDhExcel;

class CExcelExportWorker {
  public:
    using Progress = std::function<void(int64_t row)>;
    using Finished = std::function<void(ExcelExportEnd end)>;

    CExcelExportWorker() = default;
    // Waits for a running job.
    ~CExcelExportWorker();
    CExcelExportWorker(const CExcelExportWorker&) = delete;
    CExcelExportWorker& operator=(const CExcelExportWorker&) = delete;

    // Resets the cancel event, then runs the job with the writer on a new thread. False (and
    // nothing started) while a job still runs.
    bool Start(std::unique_ptr<CExcelExportJob> job, std::unique_ptr<CDhExcel> writer,
               CCancelEvent& cancel, Progress progress, Finished finished);
    // Waits until the thread of the last job has ended.
    void Wait();
    bool Running() const { return m_running.load(); }

  private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
