// The temporary acquisition file, saving it, and the upload writer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "datafile/CQFile.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramSettings.h"
#include "platform/WriterLock.h"

bool CQFile::CreateTempFile() {
    Close();
    m_szTempPath = GetProgramFolder() + "temp.tmp";
    const uint64_t size =
        uint64_t{m_nChannels} * (uint64_t{m_nCapacity} * m_nValueSize + kRecordSize) + kHeaderSize;
    if (m_nChannels == 0 || m_nChannels > kMaxChannels || m_nValueSize == 0 || size > UINT32_MAX)
        return false;
    // A temporary file that another instance is writing is left alone.
    if (!m_file.Open(m_szTempPath, true, true))
        return false;
    if (!m_file.SetFileSize(0) || !m_file.Allocate(size) || !m_file.Map(size)) {
        m_file.Close();
        unlink(m_szTempPath.c_str());
        return false;
    }
    m_nMappedSize = static_cast<uint32_t>(size);
    m_nLabels = 0;  // a new file holds none, whatever an earlier acquisition added
    m_bTemp = 1;
    return true;
}

void CQFile::WriteSample(const uint8_t* buffer, int index) {
    if (!buffer || !m_file.Data() || index < 0 || static_cast<uint32_t>(index) >= m_nCapacity)
        return;
    const uint64_t size = m_nValueSize;
    for (int ch = 0; ch < m_nChannels; ++ch) {
        const uint64_t slot = IsKFamily() ? uint64_t(index) * m_nChannels + uint64_t(ch)
                                          : uint64_t{m_nCapacity} * uint64_t(ch) + uint64_t(index);
        const uint64_t offset = ValuesOffset() + slot * size;
        if (Mapped(offset, size))
            std::memcpy(m_file.Data() + offset, buffer + size * uint64_t(ch), size);
    }
    m_nRecords = index + 1;
}

uint32_t CQFile::GetCapacity() const {
    const uint32_t perRecord = uint32_t{m_nChannels} * m_nValueSize;
    const uint64_t header = ValuesOffset();
    if (perRecord == 0 || m_nMappedSize < header)
        return 0;
    return static_cast<uint32_t>((m_nMappedSize - header) / perRecord);
}

// Header with capacity = record count and ring start 0, then the recorded values, then the
// labels added during the acquisition at the saved file's label area.
std::vector<uint8_t> CQFile::SavedContents() {
    const uint64_t records = m_nRecords > 0 ? static_cast<uint64_t>(m_nRecords) : 0;
    const bool withLabels =
        m_nLabels > 0 && Mapped(LabelOffset(0), uint64_t{kLabelSize} * m_nLabels);
    std::vector<uint8_t> bytes = SavedHeader(records, withLabels);
    const uint64_t size = m_nValueSize;
    const uint8_t* values = m_file.Data() + ValuesOffset();
    if (IsKFamily()) {
        bytes.insert(bytes.end(), values, values + records * m_nChannels * size);
    } else {
        for (int ch = 0; ch < m_nChannels; ++ch) {
            const uint8_t* block = values + size * uint64_t(ch) * m_nCapacity;
            bytes.insert(bytes.end(), block, block + records * size);
        }
    }
    if (withLabels) {
        bytes.resize(bytes.size() + kLabelGap, 0);
        const uint8_t* labels = m_file.Data() + LabelOffset(0);
        bytes.insert(bytes.end(), labels, labels + uint64_t{kLabelSize} * m_nLabels);
    }
    return bytes;
}

// The header as the saved file needs it; the object keeps its own fields.
std::vector<uint8_t> CQFile::SavedHeader(uint64_t records, bool withLabels) {
    const uint32_t capacity = m_nCapacity;
    const uint32_t ringStart = m_nRingStart;
    const uint8_t labels = m_nLabels;
    m_nCapacity = static_cast<uint32_t>(records);
    m_nRingStart = 0;
    m_nLabels = withLabels ? labels : 0;
    std::vector<uint8_t> bytes = BuildHeader();
    m_nCapacity = capacity;
    m_nRingStart = ringStart;
    m_nLabels = labels;
    return bytes;
}

// The new file appears complete under its name or not at all.
bool CQFile::SaveAs(const std::string& path) {
    m_nRecSizeMarker = kRecordSize;
    const uint64_t records = m_nRecords > 0 ? static_cast<uint64_t>(m_nRecords) : 0;
    if (path.empty() || m_nChannels > kMaxChannels || records > m_nCapacity ||
        !Mapped(0, ValuesEnd()))
        return false;
    // A file that a view or another instance writes is not replaced under it.
    WriterLock replaced;
    if (!replaced.Acquire(path))
        return false;
    const std::vector<uint8_t> contents = SavedContents();
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
}

// The upload is written under a temporary name beside the target, which keeps its bytes until
// Commit renames the complete file over it; the target stays locked meanwhile.
bool CQFile::Create(const std::string& path) {
    Close();
    struct stat target {};
    if (path.empty() || (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) ||
        !m_replaced.Acquire(path))
        return false;
    const int fd = CreateTemporaryBeside(path, &m_szWritingPath);
    if (fd >= 0)
        close(fd);
    if (fd < 0 || !m_file.Open(m_szWritingPath, true)) {
        Close();
        return false;
    }
    m_szFilePath = path;
    return true;
}

bool CQFile::Commit() {
    if (m_szWritingPath.empty() || !m_file.IsOpen() || !CutAfterLabels() || !m_file.Flush() ||
        rename(m_szWritingPath.c_str(), m_szFilePath.c_str()) != 0)
        return false;
    m_szWritingPath.clear();
    return true;
}

bool CQFile::WriteRecords(const void* data, int count, int position) {
    if (!data || m_bReportFile || count < 0 || position < 0 || !m_file.IsOpen())
        return false;
    const uint64_t size = m_nValueSize;
    if (IsKFamily()) {
        const uint64_t offset = ValuesOffset() + uint64_t(position) * size * m_nChannels;
        return m_file.WriteAt(offset, data, static_cast<size_t>(count));
    }
    if (position >= m_nChannels || m_nRecords < 0)
        return false;
    const uint64_t slot = uint64_t{m_nCapacity} * uint64_t(position) + uint64_t(m_nRecords);
    return m_file.WriteAt(ValuesOffset() + slot * size, data, static_cast<size_t>(count) * size);
}

void CQFile::AdvanceWritePosition(int n) {
    const int64_t position = int64_t{m_nRecords} + n;
    m_nRecords = position > m_nCapacity ? 0 : static_cast<int>(position);
}
