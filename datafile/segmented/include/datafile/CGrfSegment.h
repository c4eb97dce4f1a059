#pragma once
// One named segment of a segmented data file: a 32-byte header that begins with "SSKT" and
// ends with a CRC-16, followed by the segment's data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CGrfFileIO;

class CGrfSegment {
  public:
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kRecordSize = 20;
    static constexpr size_t kNameSize = 8;
    static constexpr size_t kInfoSize = 14;
    static constexpr size_t kRecordTextSize = 16;

    // Size 0 makes an open segment of size 32 that may grow with Append; any other size a
    // closed segment of that size. info holds kInfoSize bytes.
    CGrfSegment(const std::string& name, uint32_t size, const uint8_t* info);
    virtual ~CGrfSegment() = default;
    // The file is borrowed from the container, which owns the one object of each segment.
    CGrfSegment(const CGrfSegment&) = delete;
    CGrfSegment& operator=(const CGrfSegment&) = delete;

    void Bind(CGrfFileIO* file, uint64_t headerOffset);

    const std::string& GetName() const { return m_name; }
    // The 14 info bytes, zero-padded to 16.
    std::array<uint8_t, 16> GetInfo() const;
    uint32_t GetSize() const { return m_size; }
    uint64_t GetHeaderOffset() const { return m_headerOffset; }
    // Bytes of data behind the header (0 for a damaged size below a header).
    uint32_t GetDataSize() const { return m_size > kHeaderSize ? m_size - kHeaderSize : 0; }
    uint32_t GetRecordCount() const { return GetDataSize() / kRecordSize; }

    // At data offset (not limited by the segment size; never beyond the file).
    size_t Read(uint64_t dataOffset, size_t length, void* destination) const;
    // Rewrites data in place through the file. Only the segment's own data bytes that the
    // file holds: a write that would reach past them writes nothing and returns 0.
    size_t Write(uint64_t dataOffset, size_t length, const void* source);
    // Open segments only: writes behind the segment's end and adds length to the size; the
    // header is not rewritten. Returns length, or 0.
    size_t Append(const void* data, size_t length);
    bool WriteHeader();

    // Record segments (20-byte records whose bytes 4 to 19 are a text). Records are added
    // and removed only where the segment ends the chain of segments: a valid header right
    // behind it is never overwritten or cut off.
    size_t AppendRecord(const uint8_t* record);
    bool DeleteRecord(uint32_t index);
    bool WriteRecordText(uint32_t index, const uint8_t* text);

    // An info field: the text's first 14 bytes, zero-padded.
    static std::array<uint8_t, kInfoSize> MakeInfo(std::string_view text);
    // The 32-byte header of name, size and info with its CRC.
    static std::array<uint8_t, kHeaderSize> BuildHeader(const std::string& name, uint32_t size,
                                                        const uint8_t* info);
    // True when the 32 bytes carry the signature and a matching CRC.
    static bool IsValidHeader(const uint8_t* header);

  private:
    uint64_t DataStart() const { return m_headerOffset + kHeaderSize; }
    uint64_t End() const { return m_headerOffset + m_size; }
    bool FollowedBySegment() const;
    bool Truncated() const;

    std::array<char, 4> m_signature{'S', 'S', 'K', 'T'};
    std::string m_name;
    uint32_t m_size;
    std::array<uint8_t, kInfoSize> m_info{};
    uint64_t m_headerOffset = 0;
    bool m_open;
    CGrfFileIO* m_file = nullptr;
};
