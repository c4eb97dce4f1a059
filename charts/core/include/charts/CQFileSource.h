/*
 * Adapts a CQFile to the CChartSource interface, so that chart code can work from the interface
 * alone. Most getters forward to the file on every call and cache nothing here, so a change made
 * through File() shows at the next read. The overrides without a body here are defined out of
 * line.
 */
#pragma once
// The charts' view of a data file object; owns the object.
#include <memory>

#include "charts/CChartSource.h"
#include "datafile/CQFile.h"

class CGrfSegment;

class CQFileSource : public CChartSource {
  public:
    // The pointer must not be null: the inline getters dereference it without a test.
    explicit CQFileSource(std::unique_ptr<CQFile> file) : m_file(std::move(file)) {}

    // Const applies to the adapter only: the caller gets a modifiable file, still owned here, so
    // the reference must not outlive this object.
    CQFile& File() const { return *m_file; }

    int64_t GetStartTime() const override { return m_file->GetStartTime(); }
    int64_t GetEndTime() const override { return m_file->GetEndTime(); }
    // Passed on unchecked; CSterRun::Walk visits no record when it is below 1.
    int GetInterval() const override { return m_file->GetInterval(); }
    int GetChannelCount() const override { return m_file->GetChannelCount(); }
    int GetChannelState(int ch) const override;
    void SetChannelState(int ch, int state) override;
    uint32_t GetChannelColour(int ch) const override;
    int GetPenWidth(int ch) const override;
    std::string GetChannelName(int ch) const override { return m_file->GetChannelName(ch); }
    std::string GetUnitText(int ch) const override { return m_file->GetUnitText(ch); }
    std::string GetDeviceName() const override { return m_file->GetDeviceName(); }
    std::string GetValueFormat(int ch) const override;
    float GetRangeLow(int ch) const override { return m_file->GetRangeLow(ch); }
    float GetRangeHigh(int ch) const override { return m_file->GetRangeHigh(ch); }
    float GetAlarmLow(int ch) const override { return m_file->GetAlarmLow(ch); }
    float GetAlarmHigh(int ch) const override { return m_file->GetAlarmHigh(ch); }
    float GetAlarmLowLow(int ch) const override { return m_file->GetAlarmLowLow(ch); }
    float GetAlarmHighHigh(int ch) const override { return m_file->GetAlarmHighHigh(ch); }
    int GetSignalType(int ch) const override;
    // False marks an unreadable record, which CSterRun::Walk leaves out of its F sum.
    bool GetValue(int ch, int64_t t, float* value, float* percent) const override {
        return m_file->GetValue(ch, t, value, percent);
    }
    void GetPercents(int ch, int64_t t, size_t count, float* percents,
                     uint8_t* readable) const override {
        m_file->GetPercents(ch, t, count, percents, readable);
    }
    // Labels of a file bound to a segmented document live in the document's "Lable" segment.
    int GetLabelCount() const override;
    ChartLabel GetLabel(int k) const override;
    ChartDisplay GetDisplay() const override;
    int GetRingCount() const override { return m_file->m_nRingCount; }
    // The raw setting, not hours: CRoundChartModel::Hours turns 1 into twelve, for example.
    int GetRevolution() const override { return m_file->m_nRevolution; }
    bool IsSegmented() const override { return m_file->m_pHistoryDoc != nullptr; }
    bool WriteHeader() override { return m_file->WriteHeader(); }
    std::string GetPath() const override { return m_file->m_szFilePath; }

  private:
    const _tagChnlInfo* Channel(int ch) const;
    const CGrfSegment* LabelSegment() const;

    // Sole owner, which also makes the adapter non-copyable.
    std::unique_ptr<CQFile> m_file;
};
