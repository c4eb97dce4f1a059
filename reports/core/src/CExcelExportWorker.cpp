/*
 * Runs one export job at a time on its own thread, which takes over the job and the writer and
 * reports through the two callbacks.
 */
#include "reports/CExcelExportWorker.h"

#include "reports/CCancelEvent.h"
#include "reports/CDhExcel.h"

CExcelExportWorker::~CExcelExportWorker() {
    Wait();
}

bool CExcelExportWorker::Start(std::unique_ptr<CExcelExportJob> job,
                               std::unique_ptr<CDhExcel> writer, CCancelEvent& cancel,
                               Progress progress, Finished finished) {
    if (m_running.load())
        return false;
    // A finished thread must still be joined, since assigning to a joinable std::thread ends the
    // program.
    Wait();
    cancel.Reset();
    m_running.store(true);
    // The cancel event is held by reference and must outlive the thread.
    m_thread = std::thread([this, job = std::move(job), writer = std::move(writer), &cancel,
                            progress = std::move(progress), finished = std::move(finished)] {
        const ExcelExportEnd end = job->Run(*writer, cancel, progress);
        m_running.store(false);
        if (finished)
            finished(end);
    });
    return true;
}

// Not to be called from the callbacks, which run on the very thread joined here.
void CExcelExportWorker::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}
