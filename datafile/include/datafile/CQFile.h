#pragma once
// The data file object: one set of recorded data, whatever its source: a native data file
// ("PLR") mapped into memory, the temporary acquisition file "temp.tmp", a file an upload is
// writing, or a cumulative report file ("ARF"). Views, charts, lists and exports read the data
// through it; callers change the public header fields and channel records directly and call
// WriteHeader to store them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/ChnlRecord.h"
#include "datafile/FindCriteria.h"
#include "platform/MappedFile.h"
#include "platform/WriterLock.h"

class CHistoryDoc;
struct _tagDispParam;

class CQFile {
  public:
    static constexpr int kMaxChannels = 64;
    static constexpr uint16_t kRecordSize = 160;  // bytes of an on-disk channel record
    static constexpr uint32_t kHeaderSize = 256;  // bytes before the channel records
    static constexpr uint32_t kLabelGap = 768;    // between the values and the labels
    static constexpr uint32_t kLabelSize = 20;    // bytes of a stored label
    static constexpr int kMaxLabels = 255;        // the label count is one byte
    static constexpr uint32_t kDefaultMappedSize = 8u << 20;

    CQFile();
    virtual ~CQFile();
    CQFile(const CQFile&) = delete;
    CQFile& operator=(const CQFile&) = delete;

    // Copies a 160-byte record to channel's place in the mapped file.
    virtual void WriteChannelRecord(const _tagChnlRecord* record, int channel);
    // Set the time and its 6-byte record, and store the record in the mapped file. While
    // records are counted the end time is start + (records - 1) x interval.
    virtual void SetStartTime(int64_t t);
    virtual void SetEndTime(int64_t t);
    // 0 beyond the channel count. Safe against a concurrent SetChannelTotal.
    virtual int64_t GetChannelTotal(int ch) const;
    // The acquisition's poll thread stores totals through this.
    void SetChannelTotal(int ch, int64_t total);

    // Accessors; a channel index at or beyond the channel count gives 0 or empty text.
    int64_t GetStartTime() const { return m_tStart; }
    int64_t GetEndTime() const { return m_tEnd; }
    int GetInterval() const { return m_nInterval; }
    int GetChannelCount() const { return m_nChannels; }
    std::string GetChannelName(int ch) const;
    std::string GetDeviceName() const;
    uint8_t GetDeviceAddress() const { return m_nAddress; }
    int GetLabelCount() const { return m_nLabels; }
    int GetRecordCount() const { return m_nRecords; }
    // The unit text with the fix-ups of some models (which may store the rewritten unit).
    std::string GetUnitText(int ch);
    float GetRangeLow(int ch) const;
    float GetRangeHigh(int ch) const;
    float GetAlarmLowLow(int ch) const;
    float GetAlarmHighHigh(int ch) const;
    float GetAlarmLow(int ch) const;
    float GetAlarmHigh(int ch) const;
    float GetHysteresis(int ch) const;
    // A printf format for the channel's values into out (at least 8 bytes); false beyond the
    // channel count, out untouched.
    bool GetValueFormat(int ch, char* out) const;
    // The value and the percent of the measuring range of channel ch at time t; either pointer
    // may be null. False when there is no value.
    bool GetValue(int ch, int64_t t, float* value, float* percent) const;
    // The percents of `count` samples of channel ch from t on, one interval apart, as GetValue
    // gives them; readable[i] is 1 where sample i has a value, else 0 (and its percent 0). The
    // values of a run are read under one check of the file, not one each.
    void GetPercents(int ch, int64_t t, size_t count, float* percents, uint8_t* readable) const;
    // One search step: the current time becomes the first matching time from it on, or 0.
    bool FindValue(FindCriteria* criteria) const;
    float LogRangeLowExponent(int ch) const;
    float LogRangeHighExponent(int ch) const;
    static float DecodeLogValue(int raw);

    // Unsigned ring arithmetic: 0 when a or b is not below n.
    static uint32_t RingAdd(uint32_t a, uint32_t b, uint32_t n);
    static uint32_t RingSub(uint32_t a, uint32_t b, uint32_t n);

    // Time labels. GetLabel returns label k's time and copies its 16 text bytes (0 and zeros
    // when k is not below the label count).
    int64_t GetLabel(int k, char text[16]) const;
    bool AddLabel(int64_t t, std::string_view text);
    bool RenameLabel(int k, std::string_view text);
    bool DeleteLabel(int k);
    // Clears the n-byte field and copies at most n - 1 bytes of src without splitting a
    // double-byte character.
    static void FitText(char* dst, std::string_view src, size_t n);
    // The longest record interval, in seconds, the header of a file of the model code's
    // family holds: one byte in the 256-byte header, 16 bits in the K family's device block.
    static int LongestInterval(std::string_view model);

    // Binding, writing and closing.
    bool Open(const std::string& path);
    bool MapFile(const std::string& path = {});
    // For a file bound to a segmented document WriteHeader writes nothing: it reloads the
    // object from the document (LoadFromGrf).
    // WriteHeader keeps the bytes of the mapped header that no field names (reserved bytes,
    // bytes beyond a channel record's form); WriteHeaderToFile writes them as zeros.
    bool WriteHeader();
    bool WriteHeaderToFile();
    bool Close();
    // Binds the object to an opened segmented document, which it owns from then on: header
    // fields and channel records come from the document, values from its data set, and labels
    // go into its "Lable" segment.
    bool LoadFromGrf(CHistoryDoc* document);

    // The temporary acquisition file.
    bool CreateTempFile();
    void WriteSample(const uint8_t* buffer, int index);
    uint32_t GetCapacity() const;
    bool SaveAs(const std::string& path);

    // The upload writer. Create refuses a path that another writer (a view, another instance)
    // holds; the values go to a temporary file beside it, which Commit puts in place of the
    // path once complete. Close without Commit deletes the temporary file, so a cancelled or
    // failed upload leaves an existing file of that name as it was.
    bool Create(const std::string& path);
    bool Commit();
    // 256-byte family: count values of channel `position` at the write position.
    // 'K' family: count bytes of records from record index `position`.
    bool WriteRecords(const void* data, int count, int position);
    void AdvanceWritePosition(int n);
    bool IsExtendedModel() const;

    // The rings the round chart draws and the ring count the header is written with. An
    // opened file is drawn with 10 rings; its header keeps the stored ring count byte while
    // m_nRingCount holds 10 and no ring count was set here.
    void SetRingCount(uint8_t rings);

    // Cumulative report files: the total of channel ch in the period that contains t, exactly
    // as stored; false for any other file.
    bool GetPeriodTotal(int ch, int64_t t, int64_t* out);
    // Cumulative report files: the periods the file stores, its capacity cut at the end of the
    // file; 0 for any other file.
    int64_t GetStoredPeriods() const;

    // Conversions between the channel record and its two on-disk forms; the writers only set
    // the bytes their form names.
    static void InfoToRecord(const _tagChnlInfo& info, _tagChnlRecord& record);
    static void RecordToInfo(const _tagChnlRecord& record, _tagChnlInfo& info);
    static void InfoToRecordExt(const _tagChnlInfo& info, _tagChnlRecord& record);
    static void RecordExtToInfo(const _tagChnlRecord& record, _tagChnlInfo& info);

    // Header fields (their places in the files are given by the two header layouts).
    int m_bTemp = 0;                // bound to the temporary file, which Close deletes
    int m_nRecords = -1;            // records held; -1 unbound; the upload write position
    std::string m_szTempPath;       // path of the temporary file
    std::string m_szFilePath;       // path given to Open or Create
    uint16_t m_nRecSizeMarker = 0;  // 160 in every accepted 256-byte header
    float m_fYLow = 0.0f;           // display range of the value axis
    float m_fYHigh = 0.0f;
    uint32_t m_clrGrid = 0;  // chart colours, 0x00BBGGRR
    uint32_t m_clrBk = 0;
    uint32_t m_nRequested = 0;   // records an upload asked for
    uint32_t m_nRingStart = 0;   // oldest record: record index (256-byte), byte offset ('K')
    uint32_t m_nCapacity = 0;    // records the values area holds per channel
    char m_szModel[16] = {};     // model code, "RZ..."
    char m_szDevice[32] = {};    // device name
    uint8_t m_StartRec[6] = {};  // local time of the first record
    uint8_t m_EndRec[6] = {};    // local time of the last record
    uint8_t m_nAddress = 0;      // station address
    int m_nInterval = 0;         // seconds between records
    uint8_t m_nChannels = 0;     // 0 to 64
    uint8_t m_nSource = 0;       // kept and written back as it is
    uint8_t m_nLabels = 0;       // labels in the native label area
    uint8_t m_nValueSize = 0;    // bytes per value: 1 or 2 (8 in report files)
    uint8_t m_nXMode = 0;        // 0 short time, 1 long time
    uint8_t m_nYMode = 0;        // 0 percent, 1 engineering value
    int16_t m_nXGrids = 0;       // chart divisions
    int16_t m_nYGrids = 0;
    uint8_t m_bGridShown = 0;
    uint8_t m_bScientific = 1;  // logarithmic channels in scientific notation
    _tagChnlInfo m_Chnl[kMaxChannels] = {};
    int64_t m_tEnd = 0;  // seconds since 1970 (UTC)
    int64_t m_tStart = 0;
    uint8_t m_nRecordBytes = 0;     // channels x bytes per value ('K' family)
    uint8_t m_nReportType = 0;      // 0 hourly, 1 eight-hour, 2 twelve-hour, other daily
    uint8_t m_nSettleHour = 0;      // hour of day at which report periods are settled
    uint8_t m_nReportDecimals = 0;  // decimal count of report totals
    uint8_t m_nRingCount = 0;       // rings of the round chart (10 in every opened file)
    uint8_t m_nRevolution = 0;      // round chart: 0 eight hours, 1 twelve, other a day
    uint8_t m_bRefLine[2] = {};     // reference lines shown
    float m_fRefLine[2] = {};       // reference line values
    char m_szRefLine[2][11] = {};   // reference line captions
    uint32_t m_nMappedSize = kDefaultMappedSize;  // size the temporary file was mapped with
    CHistoryDoc* m_pHistoryDoc = nullptr;         // bound segmented document, owned

  private:
    // Model tests.
    char ModelChar(int i) const { return m_szModel[i]; }
    bool HasRzPrefix() const;
    bool IsKFamily() const { return ModelChar(2) == 'K'; }
    bool IsReportModel() const { return IsKFamily() && ModelChar(10) == 'K'; }
    bool IsFourChannelStrict() const;
    bool IsFourChannelLoose() const;
    bool UsesExtendedRecords() const;

    // Layout.
    uint64_t ValuesOffset() const;
    uint64_t ValuesEnd() const;
    uint64_t LabelOffset(int k) const;
    uint64_t ChannelRecordOffset(int ch) const;
    uint64_t TimeRecordOffset() const;
    uint64_t LabelCountOffset() const;
    uint64_t ValueOffset(int ch, uint64_t index) const;
    bool Mapped(uint64_t offset, uint64_t count) const;

    // Parsing.
    bool ParseHeader();
    bool ParseHeaderA();
    bool ParseHeaderAExt();
    bool ParseKHeader(bool extendedRecords);
    bool ParseReportHeader();
    bool AcceptNative(uint64_t recordsAt, bool extendedRecords);
    bool ReadTimes();
    int64_t CapacityOrOne() const;
    int64_t RecordsBetween(int64_t start, int64_t end) const;
    int64_t NamedRecordCount() const;
    int64_t HeldRecordCount() const;
    std::optional<int64_t> TimeGivingNamedCount(int64_t earlier, int64_t later,
                                                int64_t earlierCount, int64_t laterCount) const;
    int64_t StartOfSpan(int64_t earlier, int64_t later, int64_t endEarlier, int64_t endLater) const;
    int64_t EndOfSpan(int64_t start, int64_t earlier, int64_t later) const;
    void ReadAsAClockThatDidNotGoBack();
    bool HasSaneLayout() const;
    bool Reject();
    void HeaderToMemory(const uint8_t* header);
    void ReadModelBlock(const uint8_t* block);
    void ReadDeviceBlock(const uint8_t* block);
    void ReadDisplayBlock(const uint8_t* block);
    void ReadTimeBlock(const uint8_t* block);
    void ReadReportBlock(const uint8_t* header);

    // Writing. BuildHeader sets the named bytes of `bytes` (the header and channel records,
    // ValuesOffset() bytes) and leaves the others as they are.
    std::vector<uint8_t> BuildHeader(std::vector<uint8_t> bytes) const;
    std::vector<uint8_t> BuildHeader() const;
    uint8_t RingCountToWrite() const;
    void MemoryToHeader(uint8_t* header) const;
    void WriteModelBlock(uint8_t* block) const;
    void WriteDeviceBlock(uint8_t* block) const;
    void WriteDisplayBlock(uint8_t* block) const;
    void WriteTimeBlock(uint8_t* block) const;
    void StoreTimeRecord(uint64_t offset, const uint8_t record[6]);
    std::vector<uint8_t> SavedContents();
    std::vector<uint8_t> SavedHeader(uint64_t records, bool withLabels);
    void ReleaseHistoryDoc();

    // Bound to a segmented document.
    void LoadGrfDisplay(const _tagDispParam& display);
    bool GetGrfValue(int ch, int64_t t, float* value, float* percent) const;
    bool AddGrfLabel(int64_t t, std::string_view text);

    // Decoding.
    const _tagChnlInfo* Channel(int ch) const;
    float DecodeSetting(int ch, int k) const;
    float DecodeLogRange(const _tagChnlInfo& info, int k) const;
    bool ReadRaw(uint64_t offset, uint32_t& raw, uint32_t& fullScale) const;
    // Raw values of the samples index .. index + count - 1 of channel ch, each in valueSize
    // bytes; ok[i] is 0 where sample i could not be read.
    void ReadRawRun(int ch, uint64_t index, size_t count, uint8_t* raw, uint8_t* ok) const;
    // strict: IsFourChannelStrict(), asked once by callers that decode many values.
    void Decode(int ch, uint32_t raw, uint32_t fullScale, bool strict, float* value,
                float* percent) const;
    void DecodeLog(uint32_t raw, uint32_t fullScale, bool strict, int ch, float* value,
                   float* percent) const;
    void DecodeLinear(uint32_t raw, uint32_t fullScale, bool strict, int ch, float* value,
                      float* percent) const;
    bool MatchesAt(const FindCriteria& criteria, int64_t t) const;
    bool ValueMatches(int ch, int64_t t, const FindCriteria& criteria) const;
    void RewriteSuperscripts(char* unit16);
    void RewriteEnglishUnit(char* unit16) const;

    bool CutAfterLabels();

    MappedFile m_file;            // the file handle and its mapping
    WriterLock m_replaced;        // upload: the file the upload will replace
    std::string m_szWritingPath;  // upload: the temporary file until Commit
    bool m_bReportFile = false;   // bound to a cumulative report file: never resized or written
    // The ring count byte of an opened file's header, written back while m_nRingCount still
    // holds the rings every opened file is drawn with.
    std::optional<uint8_t> m_storedRingCount;
};
