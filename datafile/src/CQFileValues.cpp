// Decoding of settings and values by signal type, value formats, unit texts, the value search
// and the totals of cumulative report files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "datafile/CQFile.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"
#include "platform/Numeric.h"
#include "platform/ProgramSettings.h"
#include "platform/UnitGlyphs.h"

namespace {

constexpr size_t kUnitFieldSize = 16;  // the unit text; the signal-type text follows

bool IsLinear(uint8_t type) {
    return type == kSignalLinear || type == kSignalLinearP;
}

bool IsLogType12(uint8_t type) {
    return type == kSignalLog1 || type == kSignalLog2;
}

bool IsLogTypeQR(uint8_t type) {
    return type == kSignalLogQ || type == kSignalLogR;
}

int16_t Number(const _tagByteFloat& b) {
    return static_cast<int16_t>(b.nLow | b.nHigh << 8);
}

// A byte read as a decimal exponent: 0 to 9 as they are, larger bytes as negative numbers.
int ExponentByte(uint8_t b) {
    return b <= 9 ? b : b - 256;
}

float TenTo(double exponent) {
    return static_cast<float>(std::pow(10.0, exponent));
}

// The value printed with "%.<decimals>f" and read back, so that it carries exactly the
// displayed decimals. Up to 12 decimals a float times 10^decimals is exact in double (24 + 28
// significant bits), so rounding that product half-even to an integer gives the printed digits
// and dividing rounds like reading them back; more decimals take the printing way.
float AsDisplayed(float value, int decimals) {
    static constexpr double kScale[13] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                          1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    if (decimals <= 12)
        return static_cast<float>(std::nearbyint(value * kScale[decimals]) / kScale[decimals]);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", decimals);
    return static_cast<float>(ParseDouble(FormatDouble(format, value)));
}

}  // namespace

// Ranges and limits of logarithmic channels (types 1 and 2, and the limits of every
// non-linear type).
float CQFile::DecodeLogRange(const _tagChnlInfo& info, int k) const {
    const _tagByteFloat& b = info.bfSetting[k];
    if (IsFourChannelLoose())
        return static_cast<float>(TenTo(ExponentByte(b.nLow)) * b.nHigh / 10.0f);
    return TenTo(ExponentByte(b.nDecimals));
}

float CQFile::DecodeSetting(int ch, int k) const {
    const _tagChnlInfo* info = Channel(ch);
    if (!info)
        return 0.0f;
    const _tagByteFloat& b = info->bfSetting[k];
    if (IsLinear(info->nType))
        return static_cast<float>(Number(b) / Pow10(info->bfSetting[kRangeLow].nDecimals));
    if (k == kHysteresis)
        return TenTo(ExponentByte(b.nDecimals));
    const bool range = k == kRangeLow || k == kRangeHigh;
    if (range && IsLogTypeQR(info->nType))
        return TenTo(static_cast<double>(Number(b) / Pow10(b.nDecimals)));
    if (range && !IsLogType12(info->nType))
        return 0.0f;
    return DecodeLogRange(*info, k);
}

float CQFile::GetRangeLow(int ch) const {
    return DecodeSetting(ch, kRangeLow);
}
float CQFile::GetRangeHigh(int ch) const {
    return DecodeSetting(ch, kRangeHigh);
}
float CQFile::GetAlarmLowLow(int ch) const {
    return DecodeSetting(ch, kAlarmLowLow);
}
float CQFile::GetAlarmHighHigh(int ch) const {
    return DecodeSetting(ch, kAlarmHighHigh);
}
float CQFile::GetAlarmLow(int ch) const {
    return DecodeSetting(ch, kAlarmLow);
}
float CQFile::GetAlarmHigh(int ch) const {
    return DecodeSetting(ch, kAlarmHigh);
}
float CQFile::GetHysteresis(int ch) const {
    return DecodeSetting(ch, kHysteresis);
}

namespace {

float LogExponent(const _tagChnlInfo& info, int k, bool fourChannelStrict) {
    const _tagByteFloat& b = info.bfSetting[k];
    if (IsLogType12(info.nType))
        return static_cast<float>(fourChannelStrict ? ExponentByte(b.nLow)
                                                    : ExponentByte(b.nDecimals));
    if (IsLogTypeQR(info.nType))
        return static_cast<float>(Number(b) / Pow10(b.nDecimals));
    return 0.0f;
}

}  // namespace

float CQFile::LogRangeLowExponent(int ch) const {
    const _tagChnlInfo* info = Channel(ch);
    return info ? LogExponent(*info, kRangeLow, IsFourChannelStrict()) : 0.0f;
}

float CQFile::LogRangeHighExponent(int ch) const {
    const _tagChnlInfo* info = Channel(ch);
    return info ? LogExponent(*info, kRangeHigh, IsFourChannelStrict()) : 0.0f;
}

float CQFile::DecodeLogValue(int raw) {
    static constexpr float kPowers[19] = {1e-9f, 1e-8f, 1e-7f, 1e-6f, 1e-5f, 1e-4f, 1e-3f,
                                          1e-2f, 1e-1f, 1e0f,  1e1f,  1e2f,  1e3f,  1e4f,
                                          1e5f,  1e6f,  1e7f,  1e8f,  1e9f};
    int exponent = static_cast<int8_t>(raw & 0xFF);
    exponent = exponent < -9 ? -9 : (exponent > 9 ? 9 : exponent);
    int mantissa = static_cast<int8_t>((raw >> 8) & 0xFF);
    mantissa = mantissa > 99 ? 99 : mantissa;
    return kPowers[exponent + 9] * static_cast<float>(mantissa) * 0.1f;
}

bool CQFile::GetValueFormat(int ch, char* out) const {
    const _tagChnlInfo* info = Channel(ch);
    if (!info || !out)
        return false;
    if (IsLinear(info->nType))
        std::snprintf(out, 8, "%%.%df", info->bfSetting[kRangeLow].nDecimals);
    else
        std::strcpy(out, m_bScientific == 1 ? "%.1E" : "%.2f");
    return true;
}

uint64_t CQFile::ValueOffset(int ch, uint64_t index) const {
    const uint64_t size = m_nValueSize;
    if (IsKFamily()) {
        const uint64_t ring = uint64_t{m_nCapacity} * size * m_nChannels;
        const uint64_t step = index * size * m_nChannels;
        const uint32_t position = step < ring ? RingAdd(m_nRingStart, static_cast<uint32_t>(step),
                                                        static_cast<uint32_t>(ring))
                                              : 0;
        return ValuesOffset() + position + size * static_cast<uint64_t>(ch);
    }
    const uint32_t slot =
        index < m_nCapacity ? RingAdd(m_nRingStart, static_cast<uint32_t>(index), m_nCapacity) : 0;
    return ValuesOffset() + (slot + uint64_t{m_nCapacity} * static_cast<uint64_t>(ch)) * size;
}

// Values are read many to a screen or an export: ReadAt checks against the file size last seen
// instead of asking the file each time, and a file cut short meanwhile gives no value.
bool CQFile::ReadRaw(uint64_t offset, uint32_t& raw, uint32_t& fullScale) const {
    uint8_t p[2] = {};
    if (m_nValueSize > sizeof p || !m_file.ReadAt(offset, p, m_nValueSize))
        return false;
    raw = 0;
    fullScale = 0;
    if (m_nValueSize == 1) {
        raw = p[0];
        fullScale = 255;
    } else if (m_nValueSize == 2) {
        raw = ReadU16(p);
        fullScale = 65535;
    }
    return true;
}

bool CQFile::GetValue(int ch, int64_t t, float* value, float* percent) const {
    if (m_pHistoryDoc)
        return GetGrfValue(ch, t, value, percent);
    if (!m_file.Data() || !Channel(ch) || t < m_tStart || t > m_tEnd || m_nInterval <= 0)
        return false;
    const uint64_t index = static_cast<uint64_t>((t - m_tStart) / m_nInterval);
    uint32_t raw = 0;
    uint32_t fullScale = 0;
    if (!ReadRaw(ValueOffset(ch, index), raw, fullScale) || fullScale == 0)
        return false;
    Decode(ch, raw, fullScale, IsFourChannelStrict(), value, percent);
    return true;
}

void CQFile::Decode(int ch, uint32_t raw, uint32_t fullScale, bool strict, float* value,
                    float* percent) const {
    if (value)
        *value = 0.0f;
    if (percent)
        *percent = 0.0f;
    const bool missing = (raw == 0x8080 || raw == 0x8686) && strict;
    if (!missing && IsLinear(m_Chnl[ch].nType))
        DecodeLinear(raw, fullScale, strict, ch, value, percent);
    else if (!missing)
        DecodeLog(raw, fullScale, strict, ch, value, percent);
}

namespace {

// Samples decoded at a time: their raw bytes stay on the stack.
constexpr size_t kRunChunk = 4096;

}  // namespace

void CQFile::GetPercents(int ch, int64_t t, size_t count, float* percents,
                         uint8_t* readable) const {
    std::fill_n(percents, count, 0.0f);
    std::fill_n(readable, count, uint8_t{0});
    if (m_pHistoryDoc) {
        for (size_t i = 0; i < count; ++i)
            readable[i] =
                GetGrfValue(ch, t + static_cast<int64_t>(i) * m_nInterval, nullptr, &percents[i]);
        return;
    }
    const uint32_t fullScale = m_nValueSize == 1 ? 255 : m_nValueSize == 2 ? 65535 : 0;
    if (!m_file.Data() || !Channel(ch) || m_nInterval <= 0 || fullScale == 0 || t > m_tEnd ||
        count == 0)
        return;
    const int64_t interval = m_nInterval;
    // The samples within the file's time range: first .. end - 1.
    const size_t first = t >= m_tStart
                             ? 0
                             : static_cast<size_t>(std::min<int64_t>(
                                   CeilDiv(m_tStart - t, interval), static_cast<int64_t>(count)));
    const size_t end = static_cast<size_t>(
        std::min<int64_t>((m_tEnd - t) / interval + 1, static_cast<int64_t>(count)));
    if (first >= end)
        return;
    const int64_t t0 = t + static_cast<int64_t>(first) * interval;
    const uint64_t index = static_cast<uint64_t>((t0 - m_tStart) / interval);
    const bool strict = IsFourChannelStrict();
    uint8_t raw[kRunChunk * 2];
    for (size_t done = first; done < end; done += kRunChunk) {
        const size_t n = std::min(kRunChunk, end - done);
        ReadRawRun(ch, index + (done - first), n, raw, readable + done);
        for (size_t i = 0; i < n; ++i) {
            if (!readable[done + i])
                continue;
            const uint32_t r = m_nValueSize == 1 ? raw[i] : ReadU16(raw + 2 * i);
            Decode(ch, r, fullScale, strict, nullptr, &percents[done + i]);
        }
    }
}

// The offsets of consecutive samples step by one stride until the ring wraps: each stretch is
// read at once. A stretch that cannot be read as a whole (a file cut short within it) is read
// value by value, as GetValue would.
void CQFile::ReadRawRun(int ch, uint64_t index, size_t count, uint8_t* raw, uint8_t* ok) const {
    const size_t size = m_nValueSize;
    const uint64_t stride = IsKFamily() ? uint64_t{size} * m_nChannels : size;
    size_t i = 0;
    while (i < count) {
        const uint64_t from = ValueOffset(ch, index + i);
        size_t n = 1;
        while (i + n < count && ValueOffset(ch, index + i + n) == from + n * stride)
            ++n;
        if (m_file.ReadStrided(from, static_cast<size_t>(stride), size, n, raw + i * size)) {
            std::fill_n(ok + i, n, uint8_t{1});
        } else {
            for (size_t k = 0; k < n; ++k)
                ok[i + k] = m_file.ReadAt(from + k * stride, raw + (i + k) * size, size);
        }
        i += n;
    }
}

namespace {

// Where a value lies on a logarithmic range, in percent of the range's decades, as a curve
// draws it; 0 for a value or a range that has no place on such a scale (zero or below, not
// finite, or a range of no width).
float LogPercent(float value, float low, float high) {
    if (!(value > 0.0f) || !(low > 0.0f) || !(high > 0.0f) || low == high ||
        !std::isfinite(value) || !std::isfinite(low) || !std::isfinite(high))
        return 0.0f;
    const double lo = std::log10(double{low});
    const double hi = std::log10(double{high});
    return static_cast<float>((std::log10(double{value}) - lo) * 100.0 / (hi - lo));
}

}  // namespace

// A curve asks for the percent alone: the value, with its range and powers, is decoded only
// when it is asked for. The four-channel model sends a logarithmic value as an exponent and a
// mantissa; its percent is the value's place on the range, as a percent of the others is.
void CQFile::DecodeLog(uint32_t raw, uint32_t fullScale, bool strict, int ch, float* value,
                       float* percent) const {
    if (strict) {
        const uint8_t low = raw & 0xFF;
        const int exponent = low == 0x80 ? 128 : static_cast<int8_t>(low);
        const uint32_t mantissa = (raw >> 8) & 0xFF;
        const float v = TenTo(exponent) * static_cast<float>(mantissa) / 10.0f;
        if (value)
            *value = v;
        if (percent)
            *percent = LogPercent(v, GetRangeLow(ch), GetRangeHigh(ch));
        return;
    }
    if (value) {
        const float lo = LogRangeLowExponent(ch);
        const float hi = LogRangeHighExponent(ch);
        *value = TenTo(lo + (hi - lo) * static_cast<float>(raw) / 65535.0f);
    }
    if (percent)
        *percent = static_cast<float>(raw) * 100.0f / static_cast<float>(fullScale);
}

void CQFile::DecodeLinear(uint32_t raw, uint32_t fullScale, bool strict, int ch, float* value,
                          float* percent) const {
    const int decimals = m_Chnl[ch].bfSetting[kRangeLow].nDecimals;
    if (strict) {
        const float lo = GetRangeLow(ch);
        const float hi = GetRangeHigh(ch);
        const int number = raw > 0x8000 ? static_cast<int>(raw) - 65536 : static_cast<int>(raw);
        const float v = static_cast<float>(number / Pow10(decimals));
        if (value)
            *value = v;
        if (percent)
            *percent = hi != lo ? (v - lo) * 100.0f / (hi - lo) : 0.0f;
        return;
    }
    if (value) {
        const float lo = GetRangeLow(ch);
        const float hi = GetRangeHigh(ch);
        *value = AsDisplayed(
            lo + (hi - lo) * static_cast<float>(raw) / static_cast<float>(fullScale), decimals);
    }
    if (percent)
        *percent =
            AsDisplayed(static_cast<float>(raw) * 100.0f / static_cast<float>(fullScale), decimals);
}

bool CQFile::ValueMatches(int ch, int64_t t, const FindCriteria& criteria) const {
    float v = 0.0f;
    return GetValue(ch, t, &v, nullptr) && v - criteria.fTolerance <= criteria.fValue &&
           criteria.fValue <= v + criteria.fTolerance;
}

bool CQFile::MatchesAt(const FindCriteria& criteria, int64_t t) const {
    if (criteria.nChannel != 0)
        return ValueMatches(criteria.nChannel - 1, t, criteria);
    for (int ch = 0; ch < m_nChannels; ++ch) {
        if (ValueMatches(ch, t, criteria))
            return true;
    }
    return false;
}

bool CQFile::FindValue(FindCriteria* criteria) const {
    if (!criteria)
        return false;
    const int64_t step = criteria->Step(m_nInterval);
    for (int64_t t = criteria->tCurrent; m_nInterval > 0 && t >= m_tStart && t <= m_tEnd;
         t += step) {
        if (MatchesAt(*criteria, t)) {
            criteria->tCurrent = t;
            return true;
        }
    }
    criteria->tCurrent = 0;
    return false;
}

// Recorders whose model has '6' as fourth character store superscript and subscript digits
// and the micro sign as 0x80 followed by a code; the rewritten unit is stored.
void CQFile::RewriteSuperscripts(char* unit16) {
    if (RewriteUnitGlyphs(reinterpret_cast<uint8_t*>(unit16), kUnitFieldSize - 1))
        WriteHeader();
}

void CQFile::RewriteEnglishUnit(char* unit16) const {
    struct Rewrite {
        uint8_t first, second;
        const char* text;
    };
    static constexpr Rewrite kRewrites[] = {
        {0xA3, 0xC6, "F"}, {0xA1, 0xE6, "C"}, {0xA6, 0xB8, "Ohm"}};
    const auto* u = reinterpret_cast<const uint8_t*>(unit16);
    for (const Rewrite& r : kRewrites) {
        if (u[0] == r.first && u[1] == r.second) {
            std::memset(unit16, 0, 16);
            std::strcpy(unit16, r.text);
            return;
        }
    }
}

// The channel record keeps the unit as stored; the rewrites for the interface language are
// made on a copy, so no header write ever stores them.
std::string CQFile::GetUnitText(int ch) {
    if (!Channel(ch))
        return {};
    if (ModelChar(3) == '6')
        RewriteSuperscripts(m_Chnl[ch].szUnit);
    char unit[kUnitFieldSize];
    std::memcpy(unit, m_Chnl[ch].szUnit, sizeof unit);
    const std::string_view model(m_szModel, strnlen(m_szModel, sizeof m_szModel));
    if (model.find("K77U") != std::string_view::npos && GetInterfaceLanguage() == 1)
        RewriteEnglishUnit(unit);
    FixUnitText(unit);
    return std::string(unit, strnlen(unit, sizeof unit));
}

// Report files only: the value size of 8 it sets would move a native file's label area.
bool CQFile::GetPeriodTotal(int ch, int64_t t, int64_t* out) {
    if (!m_bReportFile || !m_file.Data() || ch < 0 || ch >= m_nChannels || t < m_tStart ||
        t > m_tEnd || m_nInterval <= 0)
        return false;
    m_nValueSize = 8;
    const uint64_t index = static_cast<uint64_t>((t - m_tStart) / m_nInterval);
    const uint64_t record = uint64_t{m_nChannels} * 8;
    const uint64_t ring = uint64_t{m_nCapacity} * record;
    const uint64_t position = index * record < ring ? index * record : 0;
    const uint64_t offset = 192 + 64 * uint64_t{m_nChannels} + position + 8 * uint64_t(ch);
    uint8_t total[8];
    if (!m_file.ReadAt(offset, total, sizeof total))
        return false;
    if (out)
        *out = static_cast<int64_t>(ReadU64(total));
    return true;
}

int64_t CQFile::GetStoredPeriods() const {
    if (!m_bReportFile || m_nChannels <= 0)
        return 0;
    const uint64_t totals = 192 + 64 * uint64_t{m_nChannels};
    const uint64_t size = m_file.FileSize();
    const uint64_t stored = size > totals ? (size - totals) / (uint64_t{m_nChannels} * 8) : 0;
    return static_cast<int64_t>(std::min<uint64_t>(stored, m_nCapacity));
}
