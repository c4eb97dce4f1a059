#pragma once
// What an upload worker is handed (an immutable copy, made once the file is prepared) and
// what it reports back.
#include <cstdint>
#include <string>

// How a recorder hands out its history.
enum class UploadDesign : uint8_t {
    Blocks,   // 256-byte blocks of each channel's value ring (P family and K6)
    ByTime,   // history records by calendar start time (K family)
    ByIndex,  // history records by record time, 30 a request (four-channel model)
};

struct UploadJob {
    UploadDesign design = UploadDesign::Blocks;
    std::string path;  // the file being written
    int channels = 0;
    int interval = 1;          // seconds between records
    int64_t start = 0;         // time of the first record
    int64_t records = 0;       // records per channel
    uint32_t ringPointer = 0;  // block design: ring index of the last wanted record
    uint32_t ringSize = 0;     // block design: records in each channel's ring
    int byteRate = 0;          // bytes per second, for the estimates
};

enum class UploadEnd : uint8_t {
    Done,
    Cancelled,    // the user cancelled: no message
    CommFailed,   // a read failed all its attempts
    WriteFailed,  // the file could not take the values
};

struct UploadOutcome {
    UploadEnd end = UploadEnd::Cancelled;
    int64_t wallStart = 0;  // seconds since 1970, for the completion message
    int64_t wallEnd = 0;
    int64_t totalBytes = 0;  // value bytes the upload carried
};

// Progress reports of the preparation and of the worker. The worker calls them on its own
// thread; the implementation passes them on to the user-interface thread.
class IUploadProgress {
  public:
    virtual ~IUploadProgress() = default;
    virtual void OnProgressRange(int maximum) = 0;
    virtual void OnProgress(int position) = 0;
    virtual void OnRemainingTime(const std::string& text) = 0;
};
