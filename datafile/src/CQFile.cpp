// Binding, closing, the model tests, the layout arithmetic and the plain accessors.
#include "datafile/CQFile.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

CQFile::CQFile() = default;

CQFile::~CQFile() {
    Close();
}

bool CQFile::Open(const std::string& path) {
    if (path.empty())
        return false;
    m_szFilePath = path;
    m_bReportFile = false;
    if (!MapFile(path))
        return false;
    std::memcpy(m_szModel, m_file.Data(), std::min<uint64_t>(16, m_file.MappedLength()));
    if (!IsKFamily())
        return ParseHeader();
    if (IsReportModel())
        return ParseReportHeader();
    return UsesExtendedRecords() ? ParseHeaderAExt() : ParseHeaderA();
}

bool CQFile::MapFile(const std::string& path) {
    const std::string target = path.empty() ? m_szFilePath : path;
    m_file.Close();
    if (m_file.Open(target, true) && m_file.Map())
        return true;
    m_file.Close();
    return false;
}

bool CQFile::Close() {
    ReleaseHistoryDoc();
    m_file.Unmap();
    if (m_file.IsOpen()) {
        CutAfterLabels();
        m_file.Close();
    }
    // An upload that did not complete leaves the file it would have replaced as it was.
    if (!m_szWritingPath.empty())
        unlink(m_szWritingPath.c_str());
    m_szWritingPath.clear();
    m_replaced.Release();
    m_szFilePath.clear();
    if (m_bTemp)
        unlink(m_szTempPath.c_str());
    m_bTemp = 0;
    m_nRecords = -1;
    m_bReportFile = false;
    m_storedRingCount.reset();
    return true;
}

// A native file ends after its labels (which may also lengthen a file that ends earlier).
bool CQFile::CutAfterLabels() {
    return m_bReportFile || !HasRzPrefix() || m_file.SetFileSize(LabelOffset(m_nLabels));
}

// A refused file is closed as it was found: no resize, nothing written.
bool CQFile::Reject() {
    m_file.Close();
    m_szFilePath.clear();
    m_nRecords = -1;
    m_bReportFile = false;
    m_storedRingCount.reset();
    return false;
}

bool CQFile::HasRzPrefix() const {
    return m_szModel[0] == 'R' && m_szModel[1] == 'Z';
}

bool CQFile::IsFourChannelStrict() const {
    return std::strncmp(m_szModel, "RZK77U3", 7) == 0;
}

bool CQFile::IsFourChannelLoose() const {
    return IsFourChannelStrict() || std::strncmp(m_szModel, "K77U3", 5) == 0;
}

bool CQFile::IsExtendedModel() const {
    static constexpr const char* kExtended[] = {"RZK89J3", "RZK49J3", "RZK89U3",
                                                "RZK49U3", "RZK89Z3", "RZK49Z3"};
    for (const char* model : kExtended) {
        if (std::strncmp(m_szModel, model, 7) == 0)
            return true;
    }
    return false;
}

// One rule for readers and writers of 'K'-family channel records.
bool CQFile::UsesExtendedRecords() const {
    return !(ModelChar(6) == '3' && ModelChar(5) != 'J' && !IsExtendedModel());
}

uint64_t CQFile::ValuesOffset() const {
    return kHeaderSize + uint64_t{kRecordSize} * m_nChannels;
}

uint64_t CQFile::ValuesEnd() const {
    return ValuesOffset() + uint64_t{m_nChannels} * m_nValueSize * m_nCapacity;
}

uint64_t CQFile::LabelOffset(int k) const {
    return uint64_t{m_nChannels} * (uint64_t{m_nValueSize} * m_nCapacity + kRecordSize) + 1024 +
           uint64_t{kLabelSize} * static_cast<uint64_t>(k);
}

uint64_t CQFile::ChannelRecordOffset(int ch) const {
    return (IsKFamily() ? 128 : kHeaderSize) + uint64_t{kRecordSize} * static_cast<uint64_t>(ch);
}

uint64_t CQFile::TimeRecordOffset() const {
    return IsKFamily() ? 192 + uint64_t{kRecordSize} * m_nChannels : 48;
}

uint64_t CQFile::LabelCountOffset() const {
    return IsKFamily() ? 102 : 64;
}

// Checked against the file on disk as well: a file cut short by another program must give no
// value rather than a fault.
bool CQFile::Mapped(uint64_t offset, uint64_t count) const {
    return m_file.Covers(offset, count);
}

uint32_t CQFile::RingAdd(uint32_t a, uint32_t b, uint32_t n) {
    if (a >= n || b >= n)
        return 0;
    const uint32_t sum = a + b;  // may wrap; the wrapped sum is then below n
    return sum >= n || sum < a ? sum - n : sum;
}

uint32_t CQFile::RingSub(uint32_t a, uint32_t b, uint32_t n) {
    if (a >= n || b >= n)
        return 0;
    return b > a ? a - b + n : a - b;
}

const _tagChnlInfo* CQFile::Channel(int ch) const {
    return ch >= 0 && ch < m_nChannels && ch < kMaxChannels ? &m_Chnl[ch] : nullptr;
}

std::string CQFile::GetChannelName(int ch) const {
    const _tagChnlInfo* info = Channel(ch);
    return info ? std::string(info->szName, strnlen(info->szName, sizeof info->szName))
                : std::string();
}

std::string CQFile::GetDeviceName() const {
    return std::string(m_szDevice, strnlen(m_szDevice, sizeof m_szDevice));
}

int64_t CQFile::GetChannelTotal(int ch) const {
    if (!Channel(ch))
        return 0;
    auto& total = const_cast<int64_t&>(m_Chnl[ch].nTotal);
    return std::atomic_ref<int64_t>(total).load(std::memory_order_relaxed);
}

void CQFile::SetChannelTotal(int ch, int64_t total) {
    if (Channel(ch))
        std::atomic_ref<int64_t>(m_Chnl[ch].nTotal).store(total, std::memory_order_relaxed);
}

void CQFile::WriteChannelRecord(const _tagChnlRecord* record, int channel) {
    if (record && !m_bReportFile && Channel(channel) &&
        Mapped(ChannelRecordOffset(channel), kRecordSize))
        std::memcpy(m_file.Data() + ChannelRecordOffset(channel), record->bytes, kRecordSize);
}
