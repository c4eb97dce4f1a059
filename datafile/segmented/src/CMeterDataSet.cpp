/*
 * Provides the channel table and the scaled history values of an open file. Bind reads "METER1",
 * or builds it from the configuration and stores it, so that later openings use the stored table.
 * It then attaches "HISDAT" or creates it. ReadValue joins the two: raw bits from the history,
 * decimals and range from the table. The container is only pointed to and must outlive this
 * object.
 */
#include "datafile/CMeterDataSet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "datafile/CGrfFile.h"
#include "datafile/CGrfSegment.h"
#include "datafile/CPGConfig.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"
#include "platform/Numeric.h"
#include "platform/ProgramSettings.h"
#include "settings/ViewSettings.h"

namespace {
constexpr size_t kTotals = 48;  // "CHNLACC" holds 48 doubles
// These two bit patterns mark a missing value. As signed numbers they are -32640 and -31098, so
// unless they were sorted out first they would be scaled like measurements.
constexpr uint16_t kMissingA = 0x8080;
constexpr uint16_t kMissingB = 0x8686;
constexpr int kEnglish = 1;

// The English interface shows degree and ohm signs of a new channel table as plain letters.
void EnglishUnitGlyphs(char* unit, size_t size) {
    // Each row holds the two bytes looked for and the two that replace them, so the text keeps its
    // length.
    static constexpr uint8_t kPairs[][4] = {
        {0xA3, 0xC6, 0x27, 0x46}, {0xA1, 0xE6, 0x27, 0x43}, {0xA6, 0xB8, 0x4F, 0x6D}};
    for (size_t i = 0; i + 1 < size;) {
        auto* bytes = reinterpret_cast<uint8_t*>(unit + i);
        if (bytes[0] < 0x80) {
            ++i;
            continue;
        }
        for (const auto& pair : kPairs) {
            if (bytes[0] == pair[0] && bytes[1] == pair[1]) {
                bytes[0] = pair[2];
                bytes[1] = pair[3];
            }
        }
        // A double-byte character is passed as a whole; stepping by one would take its second byte
        // for the start of another.
        i += 2;
    }
}

// Copies at most width bytes of text, never half a double-byte character; the field is
// zeroed first so the text ends with a zero.
void CopyText(char* field, size_t fieldSize, std::string_view text, size_t width) {
    // The width must be less than fieldSize, or no closing zero remains; callers pass the size
    // less one.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text.data(), GbkCutLength(text, width));
}
}  // namespace

// Makes the checks of Bind that need no writing, so that a caller can refuse a file before any
// segment is added to it.
GrfOpenError::Kind CMeterDataSet::BindRefusal(const CPGConfig& adapter, const CGrfFile& container) {
    if (container.FindSegment("METER1") == nullptr && adapter.GetAlias().empty())
        return GrfOpenError::Kind::NoDeviceForTable;
    CGrfSegment* history = container.FindSegment("HISDAT");
    // Only the header's soundness matters here, so the temporary reader gets neither interval nor
    // channels. Attaching with false writes nothing.
    if (history != nullptr && !CHisDataSegment(0, 0).Attach(history, false))
        return GrfOpenError::Kind::HistoryHeaderDamaged;
    return GrfOpenError::Kind::None;
}

bool CMeterDataSet::Bind(const CPGConfig& adapter, CGrfFile* container) {
    m_container = container;
    if (m_container == nullptr)
        return false;
    // The table comes first because the history reader needs its channel count, and because
    // "HISDAT" has to stay behind "METER1" to be able to grow.
    const bool table =
        m_container->FindSegment("METER1") != nullptr ? ReadMeterTable() : BuildMeterTable(adapter);
    if (!table)
        return false;
    m_hisData = std::make_unique<CHisDataSegment>(adapter.GetRecordInterval(), m_info.nChannels);
    return BindHistory();
}

// The stored table; a table shorter than its full size holds only its complete entries.
bool CMeterDataSet::ReadMeterTable() {
    const CGrfSegment* segment = m_container->FindSegment("METER1");
    // Entries that a short table lacks stay zero.
    m_info = {};
    const size_t held = std::min<size_t>(segment->GetDataSize(), sizeof m_info);
    if (held != 0 && segment->Read(0, held, &m_info) != held)
        return false;
    constexpr size_t kEntries = offsetof(_tagMeterInfo, chnl);
    // The channels start at byte 24 and take 80 bytes each: 1000 bytes hold 12 complete entries,
    // and the rest of a thirteenth is not counted.
    const int entries =
        held < kEntries ? 0 : static_cast<int>((held - kEntries) / sizeof(_tagMeterChnl));
    m_info.nChannels = std::clamp(m_info.nChannels, 0, entries);
    return true;
}

bool CMeterDataSet::BindHistory() {
    CGrfSegment* segment = m_container->FindSegment("HISDAT");
    if (segment != nullptr)
        return m_hisData->Attach(segment, false);
    segment = m_container->AddSegment("HISDAT", 0, CGrfSegment::MakeInfo("HD1000").data());
    if (segment == nullptr || !segment->WriteHeader())
        return false;
    // Attach appends the history header, so the segment header is written again with the new size.
    // The first one counted only itself, and the next scan would take the bytes behind it for
    // damage.
    return m_hisData->Attach(segment, true) && segment->WriteHeader();
}

std::array<double, kTotals> CMeterDataSet::ReadTotals() const {
    std::array<double, kTotals> totals{};
    const CGrfSegment* segment = m_container->FindSegment("CHNLACC");
    if (segment == nullptr)
        return totals;
    // Only whole doubles count: 100 bytes give 12 totals and the others stay 0.
    const size_t held = std::min<size_t>(segment->GetDataSize() / sizeof(double), kTotals);
    if (segment->Read(0, held * sizeof(double), totals.data()) != held * sizeof(double))
        totals.fill(0.0);
    return totals;
}

void CMeterDataSet::FillChannel(const CPGConfig& adapter, int ch, _tagMeterChnl& entry) {
    CopyText(entry.szName, sizeof entry.szName, adapter.GetChannelName(ch),
             sizeof entry.szName - 1);
    char unit[sizeof entry.szUnit] = {};
    const std::string fullUnit = adapter.GetChannelUnit(ch);
    // The adapter's unit can be longer than the field. The buffer may be filled without a closing
    // zero, hence the strnlen below; CopyText then cuts the text to seven bytes.
    std::memcpy(unit, fullUnit.data(), std::min(fullUnit.size(), sizeof unit));
    if (GetInterfaceLanguage() == kEnglish)
        EnglishUnitGlyphs(unit, sizeof unit);
    CopyText(entry.szUnit, sizeof entry.szUnit, std::string_view(unit, strnlen(unit, sizeof unit)),
             sizeof entry.szUnit - 1);
    entry.fAlarmHighHigh = adapter.GetAlarmHighHigh(ch);
    entry.fAlarmHigh = adapter.GetAlarmHigh(ch);
    entry.fAlarmLow = adapter.GetAlarmLow(ch);
    entry.fAlarmLowLow = adapter.GetAlarmLowLow(ch);
    entry.nDecimals = adapter.GetDecimals(ch);
    entry.nSignalType = adapter.GetSignalType(ch);
    entry.nOption = adapter.GetChannelOption(ch);
    entry.nState = adapter.IsChannelOff(ch) ? 2 : 1;
    entry.nPenWidth = 1;
    entry.bEnabled = adapter.GetChannelEnable(ch) != 0 ? 1 : 0;
    // The result is not checked: the table was zeroed before, so a range that the adapter does not
    // supply stays 0 to 0.
    adapter.GetRange(ch, &entry.fRangeLow, &entry.fRangeHigh);
    adapter.GetSignalRange(ch, &entry.fSignalLow, &entry.fSignalHigh);
}

bool CMeterDataSet::BuildMeterTable(const CPGConfig& adapter) {
    const std::string alias = adapter.GetAlias();
    if (alias.empty())
        return false;
    m_info = {};
    CopyText(m_info.szAlias, sizeof m_info.szAlias, alias, sizeof m_info.szAlias - 1);
    // The count comes from the adapter and is held to the 64 entries of the table.
    m_info.nChannels = std::clamp(adapter.GetChannelCount(), 0, _tagMeterInfo::kMaxChannels);
    m_info.nDeviceOption = adapter.GetDeviceOption();
    _tagViewDef view{};
    LoadViewDefaults(&view);
    const std::array<double, kTotals> totals = ReadTotals();
    for (int ch = 0; ch < m_info.nChannels; ++ch) {
        _tagMeterChnl& entry = m_info.chnl[ch];
        FillChannel(adapter, ch, entry);
        // The table can have more channels than there are totals; channels from 48 on start at 0.
        entry.dTotal = static_cast<size_t>(ch) < kTotals ? totals[ch] : 0.0;
        // Eight colours repeat, so channel 9 gets colour 1.
        entry.clrChnl = view.clrChnl[ch % 8];
    }
    CGrfSegment* segment =
        m_container->AddSegment("METER1", 0, CGrfSegment::MakeInfo("METERINFO").data());
    return segment != nullptr && segment->Append(&m_info, sizeof m_info) == sizeof m_info &&
           segment->WriteHeader();
}

// False means that no record covers this channel and time. A value marked as missing still gives
// true, with 0 for both results. Either pointer may be null.
bool CMeterDataSet::ReadValue(int ch, int64_t t, float* value, float* percent) const {
    uint8_t raw[2];
    if (!m_hisData || ch < 0 || ch >= m_info.nChannels || !m_hisData->ReadRaw(ch, t, raw))
        return false;
    const uint16_t bits = ReadU16(raw);
    const int16_t number = static_cast<int16_t>(bits);
    const _tagMeterChnl& entry = m_info.chnl[ch];
    // Logarithmic channels hand out the stored number unscaled and leave percent untouched, so the
    // caller has to convert it.
    if (IsLogarithmic(entry.nSignalType)) {
        if (value != nullptr)
            *value = number;
        return true;
    }
    float v = 0.0f;
    float p = 0.0f;
    if (bits != kMissingA && bits != kMissingB) {
        // The range may be stored with its ends reversed; sorting them keeps the clamping right.
        const float lower = std::min(entry.fRangeLow, entry.fRangeHigh);
        const float upper = std::max(entry.fRangeLow, entry.fRangeHigh);
        v = static_cast<float>(number / Pow10(entry.nDecimals));
        if (v < lower)
            v = lower;
        if (v > upper)
            v = upper;
        // Percent counts from the smaller end. A stored 1234 with 1 decimal is 123.4, which in a
        // range of 0 to 200 gives 61.7. Equal ends would divide by zero and give 0 instead.
        p = entry.fRangeLow == entry.fRangeHigh ? 0.0f : (v - lower) * 100.0f / (upper - lower);
    }
    if (value != nullptr)
        *value = v;
    if (percent != nullptr)
        *percent = p;
    return true;
}
