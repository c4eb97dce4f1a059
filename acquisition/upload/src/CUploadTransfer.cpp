/*
 * Fetches the planned records over the link and writes them to the prepared file. Run picks one of
 * two loops: the block design copies each channel's ring in 256-byte pieces, while the history
 * designs ask for runs of records by time. Both loops check for a cancel before each read, retry
 * failed reads and report progress and remaining time. They hand back a Step, and the file is
 * committed only when that step is Next; it is closed in every case.
 */
#include "CUploadTransfer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "datafile/CQFile.h"
#include "link/CModbusMaster.h"
#include "platform/Numeric.h"
#include "upload/UploadRules.h"
#include "upload/UploadTexts.h"

namespace {

constexpr int kValueSize = 2;
constexpr int kBlockBytes = 256;
constexpr int kBlockRecords = kBlockBytes / kValueSize;
constexpr int kAttempts = 4;
constexpr uint32_t kRetryPauseMs = 50;
// Time-form requests: at most 120 values (240 data bytes) a reply.
constexpr int kValuesPerRequest = 120;
// Record-time requests: 30 records of 8 bytes, the values first.
constexpr int kIndexRecords = 30;
constexpr int kIndexRecordBytes = 8;
constexpr int32_t kTimeForm = 0;
constexpr int32_t kIndexForm = 1;

}  // namespace

CUploadTransfer::CUploadTransfer(CModbusMaster& link, CQFile& file, const std::atomic<bool>& cancel,
                                 IUploadProgress& progress)
    : m_link(link), m_file(file), m_cancel(cancel), m_progress(progress) {}

// For the record-time form this counts the 8 bytes each record takes in a reply, whatever the
// number of channels, so the remaining time follows the line and not the file size.
int64_t CUploadTransfer::TotalBytes(const UploadJob& job) const {
    const int64_t perRecord = job.design == UploadDesign::ByIndex
                                  ? kIndexRecordBytes
                                  : int64_t{job.channels} * kValueSize;
    return job.records * perRecord;
}

// Commit has to come before Close, because closing an uncommitted file discards it. After any end
// but Done the progress position goes back to 0.
UploadOutcome CUploadTransfer::Run(const UploadJob& job) {
    UploadOutcome outcome;
    outcome.wallStart = time(nullptr);
    outcome.totalBytes = TotalBytes(job);
    Step step = job.design == UploadDesign::Blocks ? RunBlocks(job) : RunHistory(job);
    // A file that cannot be put in place is a failed write; closing an uncommitted file
    // deletes it and leaves an older file of its name as it was.
    if (step == Step::Next && !m_file.Commit())
        step = Step::WriteFailed;
    m_file.Close();
    outcome.wallEnd = time(nullptr);
    switch (step) {
        case Step::Next:
            outcome.end = UploadEnd::Done;
            return outcome;
        case Step::Cancelled:
            outcome.end = UploadEnd::Cancelled;
            break;
        case Step::CommFailed:
            outcome.end = UploadEnd::CommFailed;
            break;
        case Step::WriteFailed:
            outcome.end = UploadEnd::WriteFailed;
            break;
    }
    m_progress.OnProgress(0);
    return outcome;
}

// Makes up to four attempts with a pause between them, so a dead line costs three pauses of 50 ms
// on top of the reads themselves. False can mean a cancel as well as a failure; the callers let
// Failed tell them apart.
bool CUploadTransfer::ReadWithRetries(const std::function<bool()>& read) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (read())
            return true;
        // After a cancel the recorder is asked nothing more.
        if (m_cancel.load())
            return false;
        if (attempt < kAttempts)
            m_link.Pause(kRetryPauseMs);
    }
    return false;
}

// A cancel interrupts the link, so the read it cut short is no failure of the line.
CUploadTransfer::Step CUploadTransfer::Failed() const {
    return m_cancel.load() ? Step::Cancelled : Step::CommFailed;
}

void CUploadTransfer::ReportRemaining(const UploadJob& job, int64_t remainingBytes) {
    m_progress.OnRemainingTime(
        RemainingTimeText(UploadRemainingSeconds(remainingBytes, job.byteRate)));
}

// Channel ch's ring of C values lies at L x ch x C; a block that passes the ring's end is
// read in two parts, its tail and the ring's start.
CUploadTransfer::Step CUploadTransfer::ReadRingBlock(const UploadJob& job, int channel, uint32_t w,
                                                     uint8_t* values) {
    const uint32_t ring = job.ringSize;
    const uint32_t base = kValueSize * static_cast<uint32_t>(channel) * ring;
    uint8_t block[kBlockBytes];
    const auto readAt = [this, &block](uint32_t address) {
        return ReadWithRetries([this, &block, address] {
            return m_link.ReadBlock(address, block, kBlockBytes, 0) != 0;
        });
    };
    // A whole block is read even near the ring's end, and only the part before the end is kept.
    // With 28 records left, the first 56 bytes come from this read and the other 100 records, 200
    // bytes, from the ring's start.
    if (!readAt(base + kValueSize * w))
        return Step::CommFailed;
    const uint32_t tail = ring - w;
    if (tail >= static_cast<uint32_t>(kBlockRecords)) {
        std::memcpy(values, block, kBlockBytes);
        return Step::Next;
    }
    std::memcpy(values, block, kValueSize * tail);
    if (!readAt(base))
        return Step::CommFailed;
    std::memcpy(values + kValueSize * tail, block, kValueSize * (kBlockRecords - tail));
    return Step::Next;
}

CUploadTransfer::Step CUploadTransfer::RunBlocks(const UploadJob& job) {
    const uint32_t ring = job.ringSize;
    const int64_t total = TotalBytes(job);
    const int channels = job.channels;
    // The oldest wanted record lies records - 1 places before the ring pointer, which marks the
    // last one.
    uint32_t w = CQFile::RingSub(job.ringPointer, static_cast<uint32_t>(job.records - 1), ring);
    const int64_t blocks = CeilDiv(job.records, kBlockRecords);
    m_progress.OnProgressRange(static_cast<int>(channels * blocks));
    m_progress.OnProgress(0);
    uint8_t values[kBlockBytes];
    for (int64_t b = 0; b < blocks; ++b) {
        // The distance to the pointer plus one is what remains, that record included. For 300
        // records the three blocks hold 128, 128 and 44; the last read still fetches 256 bytes,
        // but only count records are written.
        const int count = static_cast<int>(
            std::min<int64_t>(kBlockRecords, CQFile::RingSub(job.ringPointer, w, ring) + 1));
        for (int ch = 0; ch < channels; ++ch) {
            if (m_cancel.load())
                return Step::Cancelled;
            m_progress.OnProgress(static_cast<int>(channels * b + ch));
            if (ReadRingBlock(job, ch, w, values) != Step::Next)
                return Failed();
            if (!m_file.WriteRecords(values, count, ch))
                return Step::WriteFailed;
            ReportRemaining(job, total - b * channels * kBlockBytes);
        }
        // Moves on only after all channels of the block are written, since they share one ring
        // position and one write position in the file.
        w = CQFile::RingAdd(w, static_cast<uint32_t>(count), ring);
        m_file.AdvanceWritePosition(count);
    }
    m_progress.OnProgress(static_cast<int>(channels * blocks));
    return Step::Next;
}

// Both history designs: requests of l records from time t on, t moving on by l intervals.
CUploadTransfer::Step CUploadTransfer::RunHistory(const UploadJob& job) {
    const bool byIndex = job.design == UploadDesign::ByIndex;
    const int channels = job.channels;
    const int recordBytes = channels * kValueSize;
    // As many whole records as fit into 120 values: 7 channels give 17 records, or 119 values.
    // Preparation admits 1 to 64 channels here, so the result is at least 1.
    const int perRequest = byIndex ? kIndexRecords : kValuesPerRequest / channels;
    const int64_t requests = CeilDiv(job.records, perRequest);
    const int64_t total = TotalBytes(job);
    const int64_t bytesPerRequest =
        int64_t{perRequest} * (byIndex ? kIndexRecordBytes : recordBytes);
    m_progress.OnProgressRange(static_cast<int>(requests));
    m_progress.OnProgress(0);
    std::vector<uint8_t> reply(static_cast<size_t>(perRequest) *
                               (byIndex ? kIndexRecordBytes : recordBytes));
    std::vector<uint8_t> records(static_cast<size_t>(perRequest) * recordBytes);
    int64_t t = job.start;
    for (int64_t u = 0; u < requests; ++u) {
        if (m_cancel.load())
            return Step::Cancelled;
        m_progress.OnProgress(static_cast<int>(u));
        // The last request may be short: 70 records at 30 a request give 30, 30 and 10. The
        // recorder is still asked for the full number, while the expected length and the bytes
        // written cover only k records.
        const int k = static_cast<int>(std::min<int64_t>(perRequest, job.records - u * perRequest));
        const int expected = k * (byIndex ? kIndexRecordBytes : recordBytes);
        const bool read = ReadWithRetries([&] {
            return m_link.ReadHistory(t, static_cast<uint8_t>(perRequest),
                                      static_cast<uint8_t>(channels), reply.data(),
                                      byIndex ? kIndexForm : kTimeForm, expected) != 0;
        });
        if (!read)
            return Failed();
        const uint8_t* data = reply.data();
        if (byIndex) {
            // Packs the replies by keeping the leading values of each 8-byte record: 3 channels
            // keep 6 bytes. PrepareByIndex admits at most 4 channels, so recordBytes does not
            // exceed 8.
            for (int r = 0; r < k; ++r)
                std::memcpy(&records[static_cast<size_t>(r) * recordBytes],
                            &reply[static_cast<size_t>(r) * kIndexRecordBytes], recordBytes);
            data = records.data();
        }
        // The arguments here are a byte count and the number of the first record, whereas
        // RunBlocks passes a record count and a channel.
        if (!m_file.WriteRecords(data, k * recordBytes, static_cast<int>(u * perRequest)))
            return Step::WriteFailed;
        // Thirty records at an interval of 60 move the time on by 1800 seconds.
        t += int64_t{perRequest} * job.interval;
        ReportRemaining(job, total - u * bytesPerRequest);
    }
    m_progress.OnProgress(static_cast<int>(requests));
    m_progress.OnRemainingTime(std::string());
    return Step::Next;
}
