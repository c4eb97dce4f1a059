#include "datafile/CGrfFileIO.h"

#include <cerrno>
#include <cstring>

CGrfFileIO::CGrfFileIO(const std::string& path) {
    OpenExisting(path);
}

CGrfFileIO::~CGrfFileIO() {
    Close();
}

bool CGrfFileIO::OpenExisting(const std::string& path) {
    Close();
    if (!path.empty())
        m_path = path;
    errno = 0;
    if (m_path.empty() || !m_file.Open(m_path, true)) {
        m_lastError = errno != 0 ? errno : ENOENT;
        return false;
    }
    if (!MapWhole()) {
        m_lastError = errno != 0 ? errno : EIO;
        m_file.Close();
        return false;
    }
    return true;
}

// An empty file has nothing to map; it is open with an empty view.
bool CGrfFileIO::MapWhole() {
    m_file.Unmap();
    if (m_file.FileSize() == 0)
        return true;
    return m_file.Map(0);
}

// The file on disk is asked too: a file cut short under the view must not fault.
bool CGrfFileIO::InView(uint64_t offset, uint64_t length) const {
    return m_file.Covers(offset, length);
}

// Values are read here one by one: ReadAt spares asking the file for its size on each, and a
// file cut short under the view gives 0 rather than a fault.
size_t CGrfFileIO::Read(uint64_t offset, size_t length, void* destination) const {
    return m_file.ReadAt(offset, destination, length) ? length : 0;
}

size_t CGrfFileIO::Write(uint64_t offset, size_t length, const void* source, bool grow) {
    if (!m_file.IsOpen())
        return 0;
    if (!grow && InView(offset, length)) {
        std::memcpy(m_file.Data() + offset, source, length);
        return length;
    }
    const bool written = m_file.WriteAt(offset, source, length);
    const bool mapped = MapWhole();
    return written && mapped ? length : 0;
}

bool CGrfFileIO::RemoveRecords(uint64_t offset, uint32_t n) {
    const uint64_t bytes = static_cast<uint64_t>(n) * kRecordSize;
    if (!InView(offset, bytes + kRecordSize))
        return false;
    uint8_t* at = m_file.Data() + offset;
    std::memmove(at, at + kRecordSize, bytes);
    return true;
}

uint64_t CGrfFileIO::GetFileSize() const {
    return m_file.IsOpen() ? m_file.FileSize() : 0;
}

void CGrfFileIO::Close() {
    m_file.Unmap();
    m_file.Close();
}
