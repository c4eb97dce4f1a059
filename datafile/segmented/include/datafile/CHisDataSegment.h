#pragma once
// The history segment "HISDAT": a 32-byte header (start and end time in local seconds,
// record count, 0x5A in its last byte) followed by fixed-size records, one per interval.
#include <cstdint>

class CGrfSegment;

class CHisDataSegment {
  public:
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint16_t kRecordSize = 8;  // four channels of 2 bytes (adapter kind 4)

    CHisDataSegment(uint16_t interval, int channelCount);

    // create false: reads the header (times converted to UTC); fails when the segment holds
    // no header or its start lies after its end. With an interval, the end is brought back to
    // the last record the segment holds. create true: appends an empty header to the open
    // segment.
    bool Attach(CGrfSegment* segment, bool create);
    // The 2 raw bytes of channel ch at time t; false outside start .. end, with interval 0,
    // for a channel the records do not hold, or when the record is not in the segment.
    bool ReadRaw(int ch, int64_t t, uint8_t* out) const;

    int64_t GetStartTime() const { return m_start; }
    int64_t GetEndTime() const { return m_end; }
    uint32_t GetRecordCount() const { return m_recordCount; }
    uint16_t GetInterval() const { return m_interval; }

  private:
    bool ReadHeader();
    bool CreateHeader();

    CGrfSegment* m_segment = nullptr;
    int64_t m_start = 0;
    int64_t m_end = 0;
    uint32_t m_recordCount = 0;
    int m_channelCount;
    uint16_t m_interval;
};
