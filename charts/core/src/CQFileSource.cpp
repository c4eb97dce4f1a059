/*
 * Presents a data file to the chart code through one set of getters, and writes back a channel's
 * state. Channel queries go through a bounds check and fall back to a default when the channel
 * does not exist. Labels have two homes: a file bound to a history document takes them from a
 * segment of the document's container, any other file from its own table.
 */
#include "charts/CQFileSource.h"

#include "datafile/CGrfFile.h"
#include "datafile/CGrfSegment.h"
#include "datafile/CHistoryDoc.h"
#include "datafile/CMeterDataSet.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"

const _tagChnlInfo* CQFileSource::Channel(int ch) const {
    // The channel count comes from the file, so the fixed array size is tested as well before
    // m_Chnl is indexed.
    if (ch < 0 || ch >= m_file->GetChannelCount() || ch >= CQFile::kMaxChannels)
        return nullptr;
    return &m_file->m_Chnl[ch];
}

int CQFileSource::GetChannelState(int ch) const {
    const _tagChnlInfo* c = Channel(ch);
    return c ? c->nState : static_cast<int>(kChannelOff);
}

void CQFileSource::SetChannelState(int ch, int state) {
    // Channel() returns a read-only entry, so the same test is repeated here before writing. An
    // unknown channel is ignored.
    if (ch < 0 || ch >= m_file->GetChannelCount() || ch >= CQFile::kMaxChannels)
        return;
    m_file->m_Chnl[ch].nState = static_cast<uint8_t>(state);
    // A file bound to a segmented document is reloaded from the document's channel table
    // whenever its header is written, so the state goes into that table too.
    CHistoryDoc* document = m_file->m_pHistoryDoc;
    CMeterDataSet* dataSet = document ? document->GetDataSet() : nullptr;
    if (dataSet == nullptr)
        return;
    _tagMeterInfo& table = dataSet->GetMeterInfo();
    // The document's table has its own count and array size, so the check against the file does
    // not cover this index.
    if (ch < table.nChannels && ch < _tagMeterInfo::kMaxChannels)
        table.chnl[ch].nState = static_cast<uint8_t>(state);
}

uint32_t CQFileSource::GetChannelColour(int ch) const {
    const _tagChnlInfo* c = Channel(ch);
    return c ? c->clrChnl : 0;
}

int CQFileSource::GetPenWidth(int ch) const {
    const _tagChnlInfo* c = Channel(ch);
    return c ? c->nPenWidth : 1;
}

int CQFileSource::GetSignalType(int ch) const {
    const _tagChnlInfo* c = Channel(ch);
    return c ? c->nType : 0;
}

std::string CQFileSource::GetValueFormat(int ch) const {
    char format[16] = {};
    // A failed lookup gives an empty string, not the untouched buffer.
    if (!m_file->GetValueFormat(ch, format))
        return {};
    return FieldText({format, sizeof format});
}

const CGrfSegment* CQFileSource::LabelSegment() const {
    const CHistoryDoc* document = m_file->m_pHistoryDoc;
    // Each link of the chain may be null, and callers then see a null segment.
    const CGrfFile* container = document ? document->GetContainer() : nullptr;
    // The lookup uses this exact spelling, so it has to match the name under which the segment is
    // stored.
    return container ? container->FindSegment("Lable") : nullptr;
}

int CQFileSource::GetLabelCount() const {
    if (m_file->m_pHistoryDoc == nullptr)
        return m_file->GetLabelCount();
    const CGrfSegment* segment = LabelSegment();
    // A bound file without the segment has no labels; its own table is not used instead. GetLabel
    // makes the same choice, so counts and indexes refer to the same list.
    return segment ? static_cast<int>(segment->GetRecordCount()) : 0;
}

ChartLabel CQFileSource::GetLabel(int k) const {
    char text[16] = {};
    ChartLabel label;
    if (m_file->m_pHistoryDoc != nullptr) {
        // 20-byte records: 32-bit seconds since 1970, then 16 bytes of text.
        uint8_t record[CGrfSegment::kRecordSize] = {};
        const CGrfSegment* segment = LabelSegment();
        // The sign of k is tested before the cast, which would turn -1 into a huge index. Record 3
        // occupies bytes 60 to 79, and a short read returns the default label rather than a
        // half-filled one.
        if (segment == nullptr || k < 0 || static_cast<uint32_t>(k) >= segment->GetRecordCount() ||
            segment->Read(static_cast<uint64_t>(k) * sizeof record, sizeof record, record) !=
                sizeof record)
            return label;
        label.time = ReadU32(record);
        // The length is passed explicitly, so a text that fills all 16 bytes needs no terminating
        // zero.
        label.text = FieldText({reinterpret_cast<const char*>(record + 4), 16});
        return label;
    }
    label.time = m_file->GetLabel(k, text);
    label.text = FieldText({text, sizeof text});
    return label;
}

// Copies the display settings into a separate value; later changes to the file's settings do not
// reach it.
ChartDisplay CQFileSource::GetDisplay() const {
    const CQFile& f = *m_file;
    ChartDisplay d;
    d.xMode = f.m_nXMode;
    d.yMode = f.m_nYMode;
    d.yLow = f.m_fYLow;
    d.yHigh = f.m_fYHigh;
    d.xGrids = f.m_nXGrids;
    d.yGrids = f.m_nYGrids;
    d.gridShown = f.m_bGridShown;
    d.gridColour = f.m_clrGrid;
    d.backColour = f.m_clrBk;
    for (int i = 0; i < 2; ++i) {
        d.lines[i].on = f.m_bRefLine[i] != 0;
        d.lines[i].value = f.m_fRefLine[i];
        d.lines[i].caption = FieldText({f.m_szRefLine[i], sizeof f.m_szRefLine[i]});
    }
    return d;
}
