// The two header layouts, the cumulative report header and the channel record forms.
#include <algorithm>
#include <climits>
#include <cstring>

#include "datafile/CQFile.h"
#include "datafile/TimeRecord.h"
#include "platform/LittleEndian.h"
#include "platform/TimeZone.h"

namespace {

constexpr uint32_t kKBlockSize = 64;
constexpr uint8_t kOpenedRingCount = 10;  // every opened file's round chart, whatever it stores

void PutSettings(const _tagChnlInfo& info, uint8_t* r) {
    std::memcpy(r, info.szName, 32);
    std::memcpy(r + 32, info.szUnit, 32);
    for (int k = 0; k < kSettingCount; ++k) {
        r[64 + 4 * k] = info.bfSetting[k].nLow;
        r[65 + 4 * k] = info.bfSetting[k].nHigh;
        r[66 + 4 * k] = info.bfSetting[k].nDecimals;
    }
}

void GetSettings(const uint8_t* r, _tagChnlInfo& info) {
    std::memcpy(info.szName, r, 32);
    std::memcpy(info.szUnit, r + 32, 32);
    for (int k = 0; k < kSettingCount; ++k) {
        info.bfSetting[k].nLow = r[64 + 4 * k];
        info.bfSetting[k].nHigh = r[65 + 4 * k];
        info.bfSetting[k].nDecimals = r[66 + 4 * k];
    }
}

}  // namespace

void CQFile::InfoToRecord(const _tagChnlInfo& info, _tagChnlRecord& record) {
    uint8_t* r = record.bytes;
    PutSettings(info, r);
    WriteU32(r + 92, static_cast<uint32_t>(info.nTotal));
    WriteU32(r + 97, info.clrChnl);  // unaligned on purpose: byte 96 stays 0
    r[101] = info.nState;
    r[102] = info.nPenWidth;
    r[103] = info.nType;
}

void CQFile::RecordToInfo(const _tagChnlRecord& record, _tagChnlInfo& info) {
    const uint8_t* r = record.bytes;
    GetSettings(r, info);
    const uint64_t high = static_cast<uint64_t>(info.nTotal) & 0xFFFFFFFF00000000u;
    info.nTotal = static_cast<int64_t>(high | ReadU32(r + 92));
    info.clrChnl = ReadU32(r + 97);
    info.nState = r[101];
    info.nPenWidth = r[102];
    info.nType = r[103];
}

void CQFile::InfoToRecordExt(const _tagChnlInfo& info, _tagChnlRecord& record) {
    uint8_t* r = record.bytes;
    PutSettings(info, r);
    WriteU64(r + 92, static_cast<uint64_t>(info.nTotal));
    WriteU32(r + 100, info.clrChnl);
    r[104] = info.nState;
    r[105] = info.nPenWidth;
    r[106] = info.nType;
}

void CQFile::RecordExtToInfo(const _tagChnlRecord& record, _tagChnlInfo& info) {
    const uint8_t* r = record.bytes;
    GetSettings(r, info);
    info.nTotal = static_cast<int64_t>(ReadU64(r + 92));
    info.clrChnl = ReadU32(r + 100);
    info.nState = r[104];
    info.nPenWidth = r[105];
    info.nType = r[106];
}

void CQFile::HeaderToMemory(const uint8_t* h) {
    std::memcpy(m_szModel, h, 16);
    std::memcpy(m_szDevice, h + 16, 32);
    std::memcpy(m_StartRec, h + 48, 6);
    std::memcpy(m_EndRec, h + 54, 6);
    m_nAddress = h[60];
    m_nInterval = h[61];
    m_nChannels = h[62];
    m_nSource = h[63];
    m_nLabels = h[64];
    m_nXMode = h[65];
    m_nYMode = h[66];
    m_fYLow = ReadFloat(h + 67);
    m_fYHigh = ReadFloat(h + 71);
    m_nXGrids = h[75];
    m_nYGrids = h[76];
    m_clrGrid = ReadU32(h + 77);
    m_clrBk = ReadU32(h + 81);
    m_bGridShown = h[85];
    m_nRequested = ReadU32(h + 86);
    m_nRingStart = ReadU32(h + 90);
    m_nCapacity = ReadU32(h + 94);
    m_nValueSize = h[98];
    m_nRecSizeMarker = ReadU16(h + 99);
    m_bScientific = h[101];
    m_nRingCount = h[102];
    m_nRevolution = h[103];
    m_bRefLine[0] = h[104];
    m_bRefLine[1] = h[105];
    m_fRefLine[0] = ReadFloat(h + 106);
    m_fRefLine[1] = ReadFloat(h + 110);
    std::memcpy(m_szRefLine[0], h + 114, 11);
    std::memcpy(m_szRefLine[1], h + 125, 11);
}

int CQFile::LongestInterval(std::string_view model) {
    const bool kFamily = model.size() > 2 && model[2] == 'K';
    return kFamily ? UINT16_MAX : UINT8_MAX;
}

void CQFile::MemoryToHeader(uint8_t* h) const {
    std::memcpy(h, m_szModel, 16);
    std::memcpy(h + 16, m_szDevice, 32);
    std::memcpy(h + 48, m_StartRec, 6);
    std::memcpy(h + 54, m_EndRec, 6);
    h[60] = m_nAddress;
    h[61] = static_cast<uint8_t>(m_nInterval);  // only intervals up to 255 s fit
    h[62] = m_nChannels;
    h[63] = m_nSource;
    h[64] = m_nLabels;
    h[65] = m_nXMode;
    h[66] = m_nYMode;
    WriteFloat(h + 67, m_fYLow);
    WriteFloat(h + 71, m_fYHigh);
    h[75] = static_cast<uint8_t>(m_nXGrids);
    h[76] = static_cast<uint8_t>(m_nYGrids);
    WriteU32(h + 77, m_clrGrid);
    WriteU32(h + 81, m_clrBk);
    h[85] = m_bGridShown;
    WriteU32(h + 86, m_nRequested);
    WriteU32(h + 90, m_nRingStart);
    WriteU32(h + 94, m_nCapacity);
    h[98] = m_nValueSize;
    WriteU16(h + 99, m_nRecSizeMarker);
    h[101] = m_bScientific;
    h[102] = RingCountToWrite();
    h[103] = m_nRevolution;
    h[104] = m_bRefLine[0];
    h[105] = m_bRefLine[1];
    WriteFloat(h + 106, m_fRefLine[0]);
    WriteFloat(h + 110, m_fRefLine[1]);
    std::memcpy(h + 114, m_szRefLine[0], 11);
    std::memcpy(h + 125, m_szRefLine[1], 11);
}

void CQFile::ReadModelBlock(const uint8_t* b) {
    std::memcpy(m_szModel, b, 16);
}

void CQFile::WriteModelBlock(uint8_t* b) const {
    std::memcpy(b, m_szModel, 16);
}

void CQFile::ReadDeviceBlock(const uint8_t* b) {
    std::memcpy(m_szDevice, b, 32);
    m_nChannels = b[32];
    m_nSource = b[33];
    m_nInterval = ReadU16(b + 34);
    m_nAddress = b[36];
    m_bScientific = b[37];
    m_nLabels = b[38];
}

void CQFile::WriteDeviceBlock(uint8_t* b) const {
    std::memcpy(b, m_szDevice, 32);
    b[32] = m_nChannels;
    b[33] = m_nSource;
    WriteU16(b + 34, static_cast<uint16_t>(m_nInterval));
    b[36] = m_nAddress;
    b[37] = m_bScientific;
    b[38] = m_nLabels;
}

void CQFile::ReadDisplayBlock(const uint8_t* b) {
    m_nXMode = b[0];
    m_nYMode = b[1];
    m_fYLow = ReadFloat(b + 2);
    m_fYHigh = ReadFloat(b + 6);
    m_nXGrids = static_cast<int16_t>(ReadU16(b + 10));
    m_nYGrids = static_cast<int16_t>(ReadU16(b + 12));
    m_clrGrid = ReadU32(b + 14);
    m_clrBk = ReadU32(b + 18);
    m_bGridShown = b[22];
    m_nRingCount = b[23];
    m_nRevolution = b[24];
    m_bRefLine[0] = b[25];
    m_bRefLine[1] = b[26];
    m_fRefLine[0] = ReadFloat(b + 27);
    m_fRefLine[1] = ReadFloat(b + 31);
    std::memcpy(m_szRefLine[0], b + 35, 11);
    std::memcpy(m_szRefLine[1], b + 46, 11);
}

void CQFile::WriteDisplayBlock(uint8_t* b) const {
    b[0] = m_nXMode;
    b[1] = m_nYMode;
    WriteFloat(b + 2, m_fYLow);
    WriteFloat(b + 6, m_fYHigh);
    WriteU16(b + 10, static_cast<uint16_t>(m_nXGrids));
    WriteU16(b + 12, static_cast<uint16_t>(m_nYGrids));
    WriteU32(b + 14, m_clrGrid);
    WriteU32(b + 18, m_clrBk);
    b[22] = m_bGridShown;
    b[23] = RingCountToWrite();
    b[24] = m_nRevolution;
    b[25] = m_bRefLine[0];
    b[26] = m_bRefLine[1];
    WriteFloat(b + 27, m_fRefLine[0]);
    WriteFloat(b + 31, m_fRefLine[1]);
    std::memcpy(b + 35, m_szRefLine[0], 11);
    std::memcpy(b + 46, m_szRefLine[1], 11);
}

void CQFile::ReadTimeBlock(const uint8_t* b) {
    std::memcpy(m_StartRec, b, 6);
    std::memcpy(m_EndRec, b + 6, 6);
    m_nRequested = ReadU32(b + 12);
    m_nRingStart = ReadU32(b + 16);
    m_nCapacity = ReadU32(b + 20);
    m_nValueSize = b[24];
    m_nRecordBytes = b[25];
}

void CQFile::WriteTimeBlock(uint8_t* b) const {
    std::memcpy(b, m_StartRec, 6);
    std::memcpy(b + 6, m_EndRec, 6);
    WriteU32(b + 12, m_nRequested);
    WriteU32(b + 16, m_nRingStart);
    WriteU32(b + 20, m_nCapacity);
    b[24] = m_nValueSize;
    b[25] = m_nRecordBytes;
}

void CQFile::ReadReportBlock(const uint8_t* h) {
    std::memcpy(m_szModel, h, 16);
    std::memcpy(m_szDevice, h + 64, 32);
    m_nChannels = h[96];
    m_nReportType = h[97];
    m_nSettleHour = h[98];
    m_nReportDecimals = h[99];
}

bool CQFile::ParseHeader() {
    if (!Mapped(0, kHeaderSize))
        return Reject();
    HeaderToMemory(m_file.Data());
    if (m_nRecSizeMarker != kRecordSize || m_nChannels > kMaxChannels || !Mapped(0, ValuesOffset()))
        return Reject();
    return AcceptNative(kHeaderSize, false);
}

bool CQFile::ParseHeaderA() {
    return ParseKHeader(false);
}

bool CQFile::ParseHeaderAExt() {
    return ParseKHeader(true);
}

bool CQFile::ParseKHeader(bool extendedRecords) {
    const uint8_t* data = m_file.Data();
    if (!Mapped(0, 2 * kKBlockSize))
        return Reject();
    ReadModelBlock(data);
    ReadDeviceBlock(data + kKBlockSize);
    if (m_nChannels > kMaxChannels || !Mapped(0, ValuesOffset()))
        return Reject();
    const uint64_t blocks = 2 * kKBlockSize + uint64_t{kRecordSize} * m_nChannels;
    ReadDisplayBlock(data + blocks);
    ReadTimeBlock(data + blocks + kKBlockSize);
    return AcceptNative(2 * kKBlockSize, extendedRecords);
}

bool CQFile::AcceptNative(uint64_t recordsAt, bool extendedRecords) {
    if (!HasRzPrefix())
        return Reject();
    m_storedRingCount = m_nRingCount;
    m_nRingCount = kOpenedRingCount;
    for (int i = 0; i < m_nChannels; ++i) {
        _tagChnlRecord record;
        std::memcpy(record.bytes, m_file.Data() + recordsAt + uint64_t{kRecordSize} * i,
                    kRecordSize);
        if (extendedRecords)
            RecordExtToInfo(record, m_Chnl[i]);
        else
            RecordToInfo(record, m_Chnl[i]);
    }
    // The values area holds at most its capacity of records: a span beyond that (and beyond
    // what a recorder clock that did not go back explains) claims records the file does not
    // store, and every view would walk them. A saved acquisition without records has capacity 0
    // and still spans one record time.
    if (!ReadTimes() || m_nRecords > CapacityOrOne() || !HasSaneLayout())
        return Reject();
    return true;
}

bool CQFile::ParseReportHeader() {
    if (!Mapped(0, 100))
        return Reject();
    ReadReportBlock(m_file.Data());
    if (!HasRzPrefix() || m_nChannels > kMaxChannels)
        return Reject();
    static constexpr int kPeriods[] = {3600, 28800, 43200};
    m_nInterval = m_nReportType < 3 ? kPeriods[m_nReportType] : 86400;
    const uint64_t timeBlock = 128 + uint64_t{kKBlockSize} * m_nChannels;
    if (!Mapped(timeBlock, kKBlockSize))
        return Reject();
    ReadTimeBlock(m_file.Data() + timeBlock);
    m_nRingCount = kOpenedRingCount;
    if (!ReadTimes())
        return Reject();
    m_bReportFile = true;
    return true;
}

// Start and end from their records; the interval, the order of the two and the record count
// are checked before anything divides by them.
bool CQFile::ReadTimes() {
    int64_t startEarlier = 0;
    int64_t startLater = 0;
    int64_t endEarlier = 0;
    int64_t endLater = 0;
    if (!TimesFromRecord(m_StartRec, startEarlier, startLater) ||
        !TimesFromRecord(m_EndRec, endEarlier, endLater) || m_nInterval <= 0)
        return false;
    const int64_t start = StartOfSpan(startEarlier, startLater, endEarlier, endLater);
    const int64_t end = EndOfSpan(start, endEarlier, endLater);
    if (end < start)
        return false;
    const int64_t records = RecordsBetween(start, end);
    if (records > INT_MAX)
        return false;
    m_tStart = start;
    m_tEnd = end;
    m_nRecords = static_cast<int>(records);
    ReadAsAClockThatDidNotGoBack();
    return true;
}

int64_t CQFile::CapacityOrOne() const {
    return std::max<int64_t>(m_nCapacity, 1);
}

// The records of a span from start to end, both on the record grid of the interval.
int64_t CQFile::RecordsBetween(int64_t start, int64_t end) const {
    return (end - start) / m_nInterval + 1;
}

// The record count the header names: the records an upload requested; a block upload requests
// one record fewer than it holds and names its capacity.
int64_t CQFile::NamedRecordCount() const {
    return int64_t{m_nRequested} + 1 == m_nCapacity ? m_nCapacity : m_nRequested;
}

// The records the header says the file holds: the count it names where the capacity holds
// them, else its capacity.
int64_t CQFile::HeldRecordCount() const {
    const int64_t named = NamedRecordCount();
    const int64_t capacity = CapacityOrOne();
    return named > 0 && named <= capacity ? named : capacity;
}

// Of a reading's two times, the one that alone gives the named count with the other end of the
// span fixed; none when both or neither do, or when the capacity cannot hold that count.
std::optional<int64_t> CQFile::TimeGivingNamedCount(int64_t earlier, int64_t later,
                                                    int64_t earlierCount,
                                                    int64_t laterCount) const {
    const int64_t named = NamedRecordCount();
    if (named > CapacityOrOne() || (earlierCount == named) == (laterCount == named))
        return std::nullopt;
    return earlierCount == named ? earlier : later;
}

// A start record of the hour the clock repeats stands for its earlier time, unless the end
// record occurs once and the later time alone gives the named count, or gives the records the
// file holds that the earlier one exceeds: a recording begun in the second pass.
int64_t CQFile::StartOfSpan(int64_t earlier, int64_t later, int64_t endEarlier,
                            int64_t endLater) const {
    if (earlier == later || endEarlier != endLater || later > endEarlier)
        return earlier;
    const int64_t fromEarlier = RecordsBetween(earlier, endEarlier);
    const int64_t fromLater = RecordsBetween(later, endEarlier);
    if (const auto named = TimeGivingNamedCount(earlier, later, fromEarlier, fromLater))
        return *named;
    const int64_t held = HeldRecordCount();
    return fromEarlier > held && fromLater == held ? later : earlier;
}

// An end record of the hour the clock repeats stands for the time that alone gives the named
// count. Otherwise for its earlier time, unless the later one spans just the records the file
// holds (its capacity, or the records requested) and the earlier one fewer, or the earlier one
// lies before the start.
int64_t CQFile::EndOfSpan(int64_t start, int64_t earlier, int64_t later) const {
    if (earlier < start || later == earlier)
        return later;
    const int64_t held = RecordsBetween(start, later);
    const int64_t shown = RecordsBetween(start, earlier);
    if (const auto named = TimeGivingNamedCount(earlier, later, shown, held))
        return *named;
    const int64_t capacity = CapacityOrOne();
    const bool allHeld = held <= capacity && (held == capacity || held == m_nRequested);
    return allHeld && held > shown ? later : earlier;
}

// A span longer than the records the file holds claims records it does not store. Where it
// crosses a backward change of the local clock, a recorder clock that did not go back explains
// it when its end reading, taken at the start's offset, comes back by the change to just those
// records. Any other span stays as it is: the native parsers refuse one longer than the
// capacity, and the report view a report.
void CQFile::ReadAsAClockThatDidNotGoBack() {
    const int64_t held = HeldRecordCount();
    const int64_t change = int64_t{GetUtcOffsetSeconds(m_tStart)} - GetUtcOffsetSeconds(m_tEnd);
    if (m_nRecords <= held || change <= 0 || m_tEnd - change < m_tStart ||
        RecordsBetween(m_tStart, m_tEnd - change) != held)
        return;
    m_nRecords = static_cast<int>(held);
    m_tEnd = m_tStart + (held - 1) * m_nInterval;
}

// Values and labels must lie within the file, and ring positions must fit 32 bits.
bool CQFile::HasSaneLayout() const {
    if (m_nValueSize != 1 && m_nValueSize != 2)
        return false;
    if (uint64_t{m_nChannels} * m_nValueSize * m_nCapacity > UINT32_MAX)
        return false;
    if (!Mapped(0, ValuesEnd()))
        return false;
    return m_nLabels == 0 || Mapped(0, LabelOffset(m_nLabels));
}

std::vector<uint8_t> CQFile::BuildHeader(std::vector<uint8_t> bytes) const {
    bytes.resize(ValuesOffset(), 0);
    const bool kFamily = IsKFamily();
    if (kFamily) {
        WriteModelBlock(bytes.data());
        WriteDeviceBlock(bytes.data() + kKBlockSize);
    } else {
        MemoryToHeader(bytes.data());
    }
    const bool extended = kFamily && UsesExtendedRecords();
    for (int i = 0; i < m_nChannels; ++i) {
        uint8_t* at = bytes.data() + ChannelRecordOffset(i);
        _tagChnlRecord record;
        std::memcpy(record.bytes, at, kRecordSize);
        if (extended)
            InfoToRecordExt(m_Chnl[i], record);
        else
            InfoToRecord(m_Chnl[i], record);
        std::memcpy(at, record.bytes, kRecordSize);
    }
    if (kFamily) {
        const uint64_t blocks = 2 * kKBlockSize + uint64_t{kRecordSize} * m_nChannels;
        WriteDisplayBlock(bytes.data() + blocks);
        WriteTimeBlock(bytes.data() + blocks + kKBlockSize);
    }
    return bytes;
}

std::vector<uint8_t> CQFile::BuildHeader() const {
    return BuildHeader({});
}

uint8_t CQFile::RingCountToWrite() const {
    return m_storedRingCount && m_nRingCount == kOpenedRingCount ? *m_storedRingCount
                                                                 : m_nRingCount;
}

void CQFile::SetRingCount(uint8_t rings) {
    m_nRingCount = rings;
    m_storedRingCount.reset();
}

bool CQFile::WriteHeader() {
    if (m_pHistoryDoc)
        return LoadFromGrf(m_pHistoryDoc);
    m_nRecSizeMarker = kRecordSize;
    if (m_bReportFile || m_nChannels > kMaxChannels || !Mapped(0, ValuesOffset()))
        return false;
    const uint8_t* mapped = m_file.Data();
    const std::vector<uint8_t> header = BuildHeader({mapped, mapped + ValuesOffset()});
    std::memcpy(m_file.Data(), header.data(), header.size());
    return true;
}

bool CQFile::WriteHeaderToFile() {
    m_nRecSizeMarker = kRecordSize;
    if (m_bReportFile || m_nChannels > kMaxChannels || !m_file.IsOpen())
        return false;
    const std::vector<uint8_t> header = BuildHeader();
    return m_file.WriteAt(0, header.data(), header.size());
}

void CQFile::StoreTimeRecord(uint64_t offset, const uint8_t record[6]) {
    if (!m_bReportFile && Mapped(offset, 6))
        std::memcpy(m_file.Data() + offset, record, 6);
}

void CQFile::SetStartTime(int64_t t) {
    m_tStart = t;
    RecordFromTime(t, m_StartRec);
    StoreTimeRecord(TimeRecordOffset(), m_StartRec);
}

void CQFile::SetEndTime(int64_t t) {
    if (m_nRecords != -1)
        t = m_tStart + int64_t{m_nRecords - 1} * m_nInterval;
    m_tEnd = t;
    RecordFromTime(t, m_EndRec);
    StoreTimeRecord(TimeRecordOffset() + 6, m_EndRec);
}
