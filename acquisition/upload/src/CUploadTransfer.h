#pragma once
// The three transfers of a recorder's history into the prepared file, run on the upload
// worker's thread: value-ring blocks per channel, history records by calendar time and
// history records by record time. Each ends with the file complete and closed, or closed
// and deleted.
#include <atomic>
#include <cstdint>
#include <functional>

#include "upload/UploadJob.h"

class CModbusMaster;
class CQFile;

class CUploadTransfer {
  public:
    CUploadTransfer(CModbusMaster& link, CQFile& file, const std::atomic<bool>& cancel,
                    IUploadProgress& progress);

    UploadOutcome Run(const UploadJob& job);

  private:
    // What one step (a block of a channel, a history request) came to.
    enum class Step : uint8_t { Next, Cancelled, CommFailed, WriteFailed };

    Step RunBlocks(const UploadJob& job);
    Step RunHistory(const UploadJob& job);
    Step ReadRingBlock(const UploadJob& job, int channel, uint32_t w, uint8_t* values);
    // Up to four attempts, 50 ms apart (a pause the link's interrupt ends); none after a
    // cancel.
    bool ReadWithRetries(const std::function<bool()>& read);
    // What a read that failed all its attempts ends: the cancel, or the line.
    Step Failed() const;
    void ReportRemaining(const UploadJob& job, int64_t remainingBytes);
    int64_t TotalBytes(const UploadJob& job) const;

    CModbusMaster& m_link;
    CQFile& m_file;
    const std::atomic<bool>& m_cancel;
    IUploadProgress& m_progress;
};
