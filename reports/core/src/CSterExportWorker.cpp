/*
 * Runs one workbook export at a time on a background thread. A start is refused while one runs,
 * and the destructor blocks until the thread ends.
 */
#include "reports/CSterExportWorker.h"

CSterExportWorker::~CSterExportWorker() {
    Wait();
}

bool CSterExportWorker::Start(const SterExportJob& job, const std::string& path,
                              CCancelEvent& cancel, Progress progress, Finished finished) {
    if (m_running.load())
        return false;
    // The last export's thread stays joinable after it ends, and assigning over a joinable
    // std::thread terminates the program.
    Wait();
    cancel.Reset();
    m_running.store(true);
    m_thread = std::thread(
        [this, job, path, &cancel, progress = std::move(progress), finished = std::move(finished)] {
            const SterExportResult result = ExportSterWorkbook(job, path, cancel, progress);
            m_running.store(false);
            finished(result);
        });
    return true;
}

void CSterExportWorker::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}
