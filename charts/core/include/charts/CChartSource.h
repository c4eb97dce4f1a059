#pragma once
// What the charts need of a data file. The data file object implements it through an adapter;
// tests fake it. Texts are the stored bytes (GBK); the Qt layer converts them for display.
#include <cstddef>
#include <cstdint>
#include <string>

// Signal types that read as linear.
inline bool IsLinearSignal(int type) {
    return type == 0 || type == 'P';
}

struct ChartReferenceLine {
    bool on = false;
    float value = 0.0f;
    std::string caption;
};

struct ChartDisplay {
    int xMode = 0;  // 1: time-axis labels carry the date
    int yMode = 0;  // 0 percent, 1 engineering value
    float yLow = 0.0f;
    float yHigh = 100.0f;
    int xGrids = 10;
    int yGrids = 10;
    int gridShown = 1;
    uint32_t gridColour = 0x00404040;  // 0x00BBGGRR
    uint32_t backColour = 0;
    ChartReferenceLine lines[2];
};

struct ChartLabel {
    int64_t time = 0;
    std::string text;
};

class CChartSource {
  public:
    virtual ~CChartSource() = default;

    virtual int64_t GetStartTime() const = 0;
    virtual int64_t GetEndTime() const = 0;
    virtual int GetInterval() const = 0;
    virtual int GetChannelCount() const = 0;

    // 0 hidden, 1 shown, 2 switched off.
    virtual int GetChannelState(int ch) const = 0;
    // Stores the state where the file keeps it; WriteHeader saves it.
    virtual void SetChannelState(int ch, int state) = 0;
    virtual uint32_t GetChannelColour(int ch) const = 0;
    virtual int GetPenWidth(int ch) const = 0;
    virtual std::string GetChannelName(int ch) const = 0;
    virtual std::string GetUnitText(int ch) const = 0;
    virtual std::string GetDeviceName() const = 0;
    // The printf format of the channel's values ("%.2f", "%.1E"); empty when there is none.
    virtual std::string GetValueFormat(int ch) const = 0;
    virtual float GetRangeLow(int ch) const = 0;
    virtual float GetRangeHigh(int ch) const = 0;
    virtual float GetAlarmLow(int ch) const = 0;
    virtual float GetAlarmHigh(int ch) const = 0;
    virtual float GetAlarmLowLow(int ch) const = 0;
    virtual float GetAlarmHighHigh(int ch) const = 0;
    // The signal type code: 0 and 'P' linear; 1, 2, 'Q' and 'R' logarithmic.
    virtual int GetSignalType(int ch) const = 0;
    virtual bool GetValue(int ch, int64_t t, float* value, float* percent) const = 0;
    // The percents of `count` samples of channel ch from t on, one interval apart, as GetValue
    // gives them; readable[i] is 1 where sample i has a value, else 0. A file reads a whole run
    // at once.
    virtual void GetPercents(int ch, int64_t t, size_t count, float* percents,
                             uint8_t* readable) const {
        const int64_t interval = GetInterval();
        for (size_t i = 0; i < count; ++i) {
            percents[i] = 0.0f;
            readable[i] =
                GetValue(ch, t + static_cast<int64_t>(i) * interval, nullptr, &percents[i]);
        }
    }

    virtual int GetLabelCount() const = 0;
    virtual ChartLabel GetLabel(int k) const = 0;

    virtual ChartDisplay GetDisplay() const = 0;
    // The round charts' ring count and revolution setting (0 eight hours, 1 twelve, other a
    // day).
    virtual int GetRingCount() const = 0;
    virtual int GetRevolution() const = 0;
    // A file bound to a segmented document keeps its labels apart from the file's own.
    virtual bool IsSegmented() const = 0;
    virtual bool WriteHeader() = 0;
    virtual std::string GetPath() const = 0;
};
