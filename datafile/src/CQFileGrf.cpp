// The data file object bound to a segmented history document: header and channel records
// come from the document, values from its data set, labels go into its "Lable" segment.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "datafile/CGrfSegment.h"
#include "datafile/CHistoryDoc.h"
#include "datafile/CQFile.h"
#include "platform/LittleEndian.h"
#include "platform/Numeric.h"

namespace {
constexpr size_t kConfigTypeSize = 6;
constexpr uint8_t kSegmentedSource = 4;
constexpr uint8_t kAlarmDecimals = 2;
constexpr uint8_t kDefaultRingCount = 10;

// Rounded, not cut: a float such as 0.53 times 100 comes out as 52.99999, which a cut would
// store as 52 and show as 0.52.
_tagByteFloat Packed(float value, float scale, uint8_t decimals) {
    const auto number = static_cast<uint16_t>(SaturatingCast<int16_t>(std::round(value * scale)));
    return {static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8), decimals};
}

// One channel record from its channel table entry; the hysteresis and the signal-type text
// stay as they are.
void EntryToInfo(const _tagMeterChnl& entry, _tagChnlInfo& info) {
    std::memset(info.szName, 0, sizeof info.szName);
    std::memcpy(info.szName, entry.szName, sizeof entry.szName);
    std::memset(info.szUnit, 0, 16);
    std::memcpy(info.szUnit, entry.szUnit, sizeof entry.szUnit);
    const auto scale = static_cast<float>(Pow10(entry.nDecimals));
    info.bfSetting[kRangeLow] = Packed(entry.fRangeLow, scale, entry.nDecimals);
    info.bfSetting[kRangeHigh] = Packed(entry.fRangeHigh, scale, entry.nDecimals);
    info.bfSetting[kAlarmLowLow] = Packed(entry.fAlarmLowLow, scale, kAlarmDecimals);
    info.bfSetting[kAlarmHighHigh] = Packed(entry.fAlarmHighHigh, scale, kAlarmDecimals);
    info.bfSetting[kAlarmLow] = Packed(entry.fAlarmLow, scale, kAlarmDecimals);
    info.bfSetting[kAlarmHigh] = Packed(entry.fAlarmHigh, scale, kAlarmDecimals);
    info.nTotal = SaturatingCast<int64_t>(entry.dTotal);
    info.clrChnl = entry.clrChnl;
    info.nState = entry.nState;
    info.nPenWidth = entry.nPenWidth;
    info.nType = CMeterDataSet::IsLogarithmic(entry.nSignalType) ? kSignalLog1 : kSignalLinear;
}
}  // namespace

// The object owns the document from here on, whatever the result; a document that holds no
// data (it was not opened) binds nothing.
bool CQFile::LoadFromGrf(CHistoryDoc* document) {
    if (document == nullptr)
        return false;
    if (document != m_pHistoryDoc) {
        ReleaseHistoryDoc();
        m_pHistoryDoc = document;
    }
    if (document->GetDataSet() == nullptr)
        return false;
    const CMeterDataSet& data = *document->GetDataSet();
    const _tagMeterInfo& table = data.GetMeterInfo();
    const CHisDataSegment& history = *data.GetHisData();
    const std::string& type = document->GetConfigType();
    std::memset(m_szModel, 0, kConfigTypeSize);
    std::memcpy(m_szModel, type.data(), std::min(type.size(), kConfigTypeSize));
    std::memcpy(m_szDevice, table.szAlias, sizeof table.szAlias);
    m_nChannels = static_cast<uint8_t>(std::clamp(table.nChannels, 0, kMaxChannels));
    m_nSource = kSegmentedSource;
    m_nInterval = history.GetInterval();
    m_nAddress = static_cast<uint8_t>(document->GetStationAddress());
    m_nLabels = 0;
    m_nRecords = static_cast<int>(
        std::min<uint32_t>(history.GetRecordCount(), std::numeric_limits<int>::max()));
    for (int ch = 0; ch < m_nChannels; ++ch)
        EntryToInfo(table.chnl[ch], m_Chnl[ch]);
    LoadGrfDisplay(document->GetDisplay());
    m_tStart = history.GetStartTime();
    m_tEnd = history.GetEndTime();
    return true;
}

void CQFile::LoadGrfDisplay(const _tagDispParam& display) {
    m_bScientific = static_cast<uint8_t>(display.bScientific);
    m_bGridShown = static_cast<uint8_t>(display.bGridShown);
    m_clrBk = display.clrBk;
    m_clrGrid = display.clrGrid;
    m_fYHigh = display.fYHigh;
    m_fYLow = display.fYLow;
    m_nXGrids = static_cast<int16_t>(display.nXGrids);
    m_nYGrids = static_cast<int16_t>(display.nYGrids);
    m_nRingCount =
        display.nRingCount == 0 ? kDefaultRingCount : static_cast<uint8_t>(display.nRingCount);
    m_nYMode = static_cast<uint8_t>(display.nYMode);
    m_nRevolution = static_cast<uint8_t>(display.nRevolution);
}

void CQFile::ReleaseHistoryDoc() {
    delete m_pHistoryDoc;
    m_pHistoryDoc = nullptr;
}

bool CQFile::GetGrfValue(int ch, int64_t t, float* value, float* percent) const {
    const CMeterDataSet* data = m_pHistoryDoc->GetDataSet();
    float v = 0.0f;
    if (data == nullptr || !Channel(ch) || !data->ReadValue(ch, t, &v, percent))
        return false;
    if (m_Chnl[ch].nType != kSignalLinear)
        v = DecodeLogValue(SaturatingCast<int>(v));
    if (value != nullptr)
        *value = v;
    return true;
}

// Labels of a segmented file go into its "Lable" segment, added with the first label.
bool CQFile::AddGrfLabel(int64_t t, std::string_view text) {
    CGrfFile* container = m_pHistoryDoc->GetContainer();
    if (t < m_tStart || t > m_tEnd || container == nullptr)
        return false;
    CGrfSegment* segment = container->FindSegment("Lable");
    if (segment == nullptr) {
        segment = container->AddSegment("Lable", 32, CGrfSegment::MakeInfo("TimeLable").data());
        if (segment == nullptr || !segment->WriteHeader())
            return false;
    }
    uint8_t label[kLabelSize] = {};
    WriteU32(label, static_cast<uint32_t>(t));
    FitText(reinterpret_cast<char*>(label + 4), text, 16);
    return segment->AppendRecord(label) == kLabelSize;
}
