// Time labels of native files: 20-byte records after the values area, counted by one header
// byte.
#include <cstring>

#include "datafile/CQFile.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"

// Native labels sit in a packed array whose length is m_nLabels, mirrored in one header byte.
// Adding writes a record at the end, renaming overwrites only the text, and deleting closes the
// gap, so later labels drop by one index. FitText gives stored texts their zero padding and final
// zero byte.
void CQFile::FitText(char* dst, std::string_view src, size_t n) {
    if (!dst || n == 0)
        return;
    std::memset(dst, 0, n);
    src = src.substr(0, src.find('\0'));
    const size_t length = GbkCutLength(src, n - 1);
    std::memcpy(dst, src.data(), length);
}

int64_t CQFile::GetLabel(int k, char text[16]) const {
    if (text)
        std::memset(text, 0, 16);
    // A bad index or unmapped record gives time 0 and, through the clearing above, an empty text.
    if (k < 0 || k >= m_nLabels || !Mapped(LabelOffset(k), kLabelSize))
        return 0;
    const uint8_t* label = m_file.Data() + LabelOffset(k);
    if (text)
        std::memcpy(text, label + 4, 16);
    return ReadU32(label);
}

bool CQFile::AddLabel(int64_t t, std::string_view text) {
    if (m_pHistoryDoc)
        return AddGrfLabel(t, text);
    if (m_bReportFile || t < m_tStart || t > m_tEnd || m_nLabels >= kMaxLabels || !m_file.IsOpen())
        return false;
    uint8_t label[kLabelSize];
    WriteU32(label, static_cast<uint32_t>(t));
    FitText(reinterpret_cast<char*>(label + 4), text, 16);
    // The record is written before the count grows, so a failed write leaves the count unchanged.
    if (!m_file.WriteAt(LabelOffset(m_nLabels), label, sizeof label))
        return false;
    ++m_nLabels;
    if (Mapped(LabelCountOffset(), 1))
        m_file.Data()[LabelCountOffset()] = m_nLabels;
    return m_file.Map();
}

bool CQFile::RenameLabel(int k, std::string_view text) {
    if (m_bReportFile || k < 0 || k >= m_nLabels)
        return false;
    char field[16];
    FitText(field, text, sizeof field);
    return m_file.WriteAt(LabelOffset(k) + 4, field, sizeof field);
}

bool CQFile::DeleteLabel(int k) {
    if (m_bReportFile || k < 0 || k >= m_nLabels ||
        !Mapped(LabelOffset(0), uint64_t{kLabelSize} * m_nLabels) || !Mapped(LabelCountOffset(), 1))
        return false;
    uint8_t* labels = m_file.Data() + LabelOffset(0);
    // The regions overlap, hence memmove: with four labels and k = 1, two records (40 bytes) move
    // down one slot; for the last label nothing moves.
    std::memmove(labels + kLabelSize * k, labels + kLabelSize * (k + 1),
                 kLabelSize * static_cast<size_t>(m_nLabels - 1 - k));
    --m_nLabels;
    m_file.Data()[LabelCountOffset()] = m_nLabels;
    return true;
}
