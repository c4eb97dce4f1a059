/*
 * Opens a file of segments laid end to end and keeps them listed in file order. Open maps the
 * file, then Scan walks the chain header by header through ScanAt, which binds a CGrfSegment to
 * each place it finds. Segments are then looked up by name, or new ones put behind the last. They
 * read and write through the one file object owned here, so they must not outlive it.
 */
#include "datafile/CGrfFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/LittleEndian.h"

CGrfFile::~CGrfFile() {
    Close();
}

// A failed call leaves the object closed, but the reason stays in m_openError, which Close does
// not clear.
bool CGrfFile::Open(const std::string& path) {
    Close();
    m_path = path;
    m_openError = {};
    m_file = std::make_unique<CGrfFileIO>(path);
    if (!m_file->IsOpen()) {
        m_openError.kind = GrfOpenError::Kind::SystemError;
        m_openError.systemError = m_file->GetError();
        m_file.reset();
        return false;
    }
    if (!Scan()) {
        Close();
        return false;
    }
    m_open = true;
    return true;
}

bool CGrfFile::Scan() {
    m_segments.clear();
    const uint64_t fileSize = m_file->GetFileSize();
    uint64_t position = 0;
    for (;;) {
        switch (ScanAt(position, fileSize)) {
            case ScanStep::Next:
                continue;
            case ScanStep::End:
                return true;
            case ScanStep::Damaged:
                m_segments.clear();
                return false;
        }
    }
}

CGrfFile::ScanStep CGrfFile::Damaged(GrfOpenError::Kind kind, uint64_t position, uint64_t size) {
    m_openError.kind = kind;
    m_openError.position = position;
    m_openError.size = size;
    return ScanStep::Damaged;
}

// One header at position: lists its segment and moves position behind it. The chain must
// reach the end of the file: bytes behind it that are no header are damage, never room for
// new segments (they may be what is left of a history).
CGrfFile::ScanStep CGrfFile::ScanAt(uint64_t& position, uint64_t fileSize) {
    // An empty file ends here at once and opens with no segments.
    if (position >= fileSize)
        return ScanStep::End;
    uint8_t header[CGrfSegment::kHeaderSize];
    if (fileSize - position < sizeof header ||
        m_file->Read(position, sizeof header, header) != sizeof header ||
        std::memcmp(header, "SSKT", 4) != 0)
        return Damaged(GrfOpenError::Kind::ChainEnds, position, fileSize);
    if (!CGrfSegment::IsValidHeader(header))
        return Damaged(GrfOpenError::Kind::HeaderCheckSum, position);

    const char* nameBytes = reinterpret_cast<const char*>(header + 4);
    const std::string name(nameBytes, strnlen(nameBytes, CGrfSegment::kNameSize));
    uint64_t length = ReadU32(header + 12);
    // A stored length of 0 means that the segment runs to the file's end: at position 400 of a
    // 1000-byte file it becomes 600. The real length is written back, because a 0 would swallow a
    // segment added behind it later.
    const bool reachesEnd = length == 0;
    if (reachesEnd)
        length = fileSize - position;
    if (length < CGrfSegment::kHeaderSize || length > std::numeric_limits<uint32_t>::max())
        return Damaged(GrfOpenError::Kind::SegmentTooShort, position, length);

    auto segment = std::make_unique<CGrfSegment>(name, static_cast<uint32_t>(length), header + 16);
    segment->Bind(m_file.get(), position);
    if (reachesEnd && !segment->WriteHeader())
        return Damaged(GrfOpenError::Kind::SizeNotStored, position);
    m_segments.push_back(std::move(segment));
    // A last segment may claim more than the file holds; position then passes the end and the scan
    // still succeeds.
    position += length;
    return position >= fileSize ? ScanStep::End : ScanStep::Next;
}

CGrfSegment* CGrfFile::FindSegment(const std::string& name) const {
    for (const auto& segment : m_segments)
        if (segment->GetName() == name)
            return segment.get();
    return nullptr;
}

uint64_t CGrfFile::ChainEnd() const {
    uint64_t end = 0;
    for (const auto& segment : m_segments)
        end = std::max(end, segment->GetHeaderOffset() + segment->GetSize());
    return end;
}

CGrfSegment* CGrfFile::AddSegment(const std::string& name, uint32_t size, const uint8_t* info) {
    if (!m_file || FindSegment(name) != nullptr)
        return nullptr;
    // Nothing is written yet, but ChainEnd counts the new segment at once. Until its bytes are in
    // the file the two ends differ, and a further AddSegment is refused.
    const uint64_t end = ChainEnd();
    if (end != m_file->GetFileSize())
        return nullptr;
    auto segment = std::make_unique<CGrfSegment>(name, size, info);
    segment->Bind(m_file.get(), end);
    m_segments.push_back(std::move(segment));
    return m_segments.back().get();
}

void CGrfFile::Close() {
    // The segments hold plain pointers to m_file, so they go first.
    m_segments.clear();
    if (m_file)
        m_file->Close();
    m_file.reset();
    m_open = false;
}
