/*
 * Reads, grows and edits one segment of a file: a 32-byte header with mark, name, size, info and
 * check sum, then the data. Data offsets count from behind the header, and the file access goes
 * through the CGrfFileIO given to Bind. A segment grows only while no valid header follows it.
 * Append leaves the stored size to a later WriteHeader, whereas AppendRecord and DeleteRecord
 * store it themselves.
 */
#include "datafile/CGrfSegment.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "datafile/CGrfFileIO.h"
#include "datafile/GrfBytes.h"
#include "platform/LittleEndian.h"

namespace {
constexpr size_t kCrcOffset = 30;
constexpr size_t kSizeOffset = 12;
constexpr size_t kInfoOffset = 16;
}  // namespace

// Size 0 makes a new segment: it counts its header from the start, and only such a segment accepts
// Append. The name ends at its first zero byte or at kNameSize, as it does in the header.
CGrfSegment::CGrfSegment(const std::string& name, uint32_t size, const uint8_t* info)
    : m_name(name.substr(0, std::min(name.find('\0'), kNameSize))),
      m_size(size == 0 ? kHeaderSize : size),
      m_open(size == 0) {
    std::memcpy(m_info.data(), info, kInfoSize);
}

void CGrfSegment::Bind(CGrfFileIO* file, uint64_t headerOffset) {
    m_file = file;
    m_headerOffset = headerOffset;
}

std::array<uint8_t, 16> CGrfSegment::GetInfo() const {
    std::array<uint8_t, 16> info{};
    std::memcpy(info.data(), m_info.data(), kInfoSize);
    return info;
}

// Gives length or 0, never a part. The offset is not held against this segment's size, so callers
// compare with GetDataSize first or they would read the next segment's bytes.
size_t CGrfSegment::Read(uint64_t dataOffset, size_t length, void* destination) const {
    if (m_file == nullptr)
        return 0;
    return m_file->Read(DataStart() + dataOffset, length, destination);
}

// Overwrites existing data only; the segment's size does not change. Subtracting dataOffset after
// it has been checked keeps the comparison from overflowing.
size_t CGrfSegment::Write(uint64_t dataOffset, size_t length, const void* source) {
    if (m_file == nullptr || dataOffset > GetDataSize() || length > GetDataSize() - dataOffset ||
        DataStart() + dataOffset + length > m_file->GetFileSize())
        return 0;
    return m_file->Write(DataStart() + dataOffset, length, source, true);
}

size_t CGrfSegment::Append(const void* data, size_t length) {
    if (!m_open || m_file == nullptr || FollowedBySegment())
        return 0;
    if (length > std::numeric_limits<uint32_t>::max() - m_size)
        return 0;
    if (m_file->Write(End(), length, data, true) != length)
        return 0;
    // The size grows only in memory. Without a WriteHeader afterwards the file would still state
    // the old size.
    m_size += static_cast<uint32_t>(length);
    return length;
}

std::array<uint8_t, CGrfSegment::kHeaderSize> CGrfSegment::BuildHeader(const std::string& name,
                                                                       uint32_t size,
                                                                       const uint8_t* info) {
    std::array<uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), "SSKT", 4);
    std::memcpy(header.data() + 4, name.data(), std::min(name.size(), kNameSize));
    WriteU32(header.data() + kSizeOffset, size);
    std::memcpy(header.data() + kInfoOffset, info, kInfoSize);
    // The check sum covers the 30 bytes before it, so it has to come after every other field.
    const uint16_t crc = CalcCrc16(header.data(), kCrcOffset);
    WriteU16(header.data() + kCrcOffset, crc);
    return header;
}

std::array<uint8_t, CGrfSegment::kInfoSize> CGrfSegment::MakeInfo(std::string_view text) {
    std::array<uint8_t, kInfoSize> info{};
    std::memcpy(info.data(), text.data(), std::min(text.size(), kInfoSize));
    return info;
}

bool CGrfSegment::IsValidHeader(const uint8_t* header) {
    return std::memcmp(header, "SSKT", 4) == 0 &&
           CalcCrc16(header, kCrcOffset) == ReadU16(header + kCrcOffset);
}

bool CGrfSegment::WriteHeader() {
    if (m_file == nullptr)
        return false;
    const auto header = BuildHeader(m_name, m_size, m_info.data());
    return m_file->Write(m_headerOffset, header.size(), header.data(), false) == header.size();
}

bool CGrfSegment::FollowedBySegment() const {
    uint8_t next[kHeaderSize];
    // Behind the last segment the read gives 0, which counts as not followed.
    return m_file->Read(End(), kHeaderSize, next) == kHeaderSize && IsValidHeader(next);
}

// The header lies in the file but the data the size claims does not: a cut file, which is
// never extended behind the cut. (A segment just added has no header in the file yet.)
bool CGrfSegment::Truncated() const {
    const uint64_t fileSize = m_file->GetFileSize();
    return m_headerOffset < fileSize && End() > fileSize;
}

size_t CGrfSegment::AppendRecord(const uint8_t* record) {
    if (m_file == nullptr || m_size < kHeaderSize || Truncated() || FollowedBySegment() ||
        m_size > std::numeric_limits<uint32_t>::max() - kRecordSize)
        return 0;
    if (m_file->Write(End(), kRecordSize, record, true) != kRecordSize)
        return 0;
    // The record is written before the header that counts it. If the header fails, the size goes
    // back and the next record takes the same place.
    m_size += kRecordSize;
    if (WriteHeader())
        return kRecordSize;
    m_size -= kRecordSize;
    return 0;
}

bool CGrfSegment::DeleteRecord(uint32_t index) {
    const uint32_t n = GetRecordCount();
    if (m_file == nullptr || index >= n || FollowedBySegment())
        return false;
    // The records behind index move down by one place: with 10 records, deleting index 3 moves 6.
    const uint64_t at = DataStart() + static_cast<uint64_t>(index) * kRecordSize;
    if (!m_file->RemoveRecords(at, n - index - 1))
        return false;
    m_size -= kRecordSize;
    return WriteHeader();
}

bool CGrfSegment::WriteRecordText(uint32_t index, const uint8_t* text) {
    if (m_file == nullptr || index >= GetRecordCount())
        return false;
    // The text starts 4 bytes into the record; the bytes before it stay as they are.
    const uint64_t at = DataStart() + static_cast<uint64_t>(index) * kRecordSize + 4;
    if (at + kRecordTextSize > m_file->GetFileSize())
        return false;  // the record was cut off with the file
    return m_file->Write(at, kRecordTextSize, text, false) == kRecordTextSize;
}
