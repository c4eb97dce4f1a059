/*
 * Finds single channel values in the history segment by time. Attach comes first: it either reads
 * the stored header, turning its local times into UTC, or appends an empty one to a new segment.
 * ReadRaw then computes a record's place from the start time and the interval, without searching.
 */
#include "datafile/CHisDataSegment.h"

#include <algorithm>

#include "datafile/CGrfSegment.h"
#include "platform/LittleEndian.h"
#include "platform/TimeZone.h"

namespace {
constexpr uint8_t kHeaderMark = 0x5A;
}

CHisDataSegment::CHisDataSegment(uint16_t interval, int channelCount)
    : m_channelCount(channelCount), m_interval(interval) {}

bool CHisDataSegment::Attach(CGrfSegment* segment, bool create) {
    m_segment = segment;
    if (m_segment == nullptr)
        return false;
    return create ? CreateHeader() : ReadHeader();
}

bool CHisDataSegment::ReadHeader() {
    uint8_t header[kHeaderSize];
    if (m_segment->GetDataSize() < kHeaderSize ||
        m_segment->Read(0, kHeaderSize, header) != kHeaderSize)
        return false;
    const uint32_t startLocal = ReadU32(header);
    const uint32_t endLocal = ReadU32(header + 4);
    if (startLocal > endLocal)
        return false;
    m_start = startLocal;
    m_end = endLocal;
    LocalToUtc(&m_start);
    LocalToUtc(&m_end);
    m_recordCount = ReadU32(header + 12);
    // The span ends with the last record the segment holds, however far the header claims:
    // nothing beyond it can be read, and every view would walk the claimed records.
    if (m_interval > 0) {
        const uint64_t held = (m_segment->GetDataSize() - kHeaderSize) / kRecordSize;
        // With 100 records held at an interval of 2 seconds the span is 198, as the first record
        // lies at the start itself.
        const uint64_t span = held > 0 ? (held - 1) * m_interval : 0;
        if (static_cast<uint64_t>(m_end - m_start) > span)
            m_end = m_start + static_cast<int64_t>(span);
        m_recordCount = static_cast<uint32_t>(std::min<uint64_t>(m_recordCount, held));
    }
    return true;
}

bool CHisDataSegment::CreateHeader() {
    uint8_t header[kHeaderSize] = {};
    // The times and the count stay zero. Append takes this header only in a segment created with
    // size 0.
    header[kHeaderSize - 1] = kHeaderMark;
    m_start = m_end = 0;
    m_recordCount = 0;
    return m_segment->Append(header, kHeaderSize) == kHeaderSize;
}

bool CHisDataSegment::ReadRaw(int ch, int64_t t, uint8_t* out) const {
    if (m_segment == nullptr || m_interval == 0 || t < m_start || t > m_end)
        return false;
    if (ch < 0 || ch >= m_channelCount || ch >= kRecordSize / 2)
        return false;
    // With start 1000 and interval 5, time 1012 falls in record 2; channel 3 then lies 6 bytes
    // into it, as each value takes two bytes.
    const uint64_t index = static_cast<uint64_t>(t - m_start) / m_interval;
    const uint64_t offset = kHeaderSize + index * kRecordSize + 2 * static_cast<uint64_t>(ch);
    if (offset + 2 > m_segment->GetDataSize())
        return false;
    return m_segment->Read(offset, 2, out) == 2;
}
