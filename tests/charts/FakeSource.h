/*
 * Answers chart code from public fields that a test may change between calls: the getters read
 * them afresh, so no setter or reload is needed on this side. GetValue does the real work. It
 * turns a time into a record number through start and interval, checks that number against
 * missing, and takes the value from valueOf or the ramp. The counters reads and writes let a test
 * see how often values were asked for and headers written.
 */
#pragma once
// A data file in memory for the chart tests: channel i at record r reads
// value(i, r), by default a ramp; missing records can be punched out.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "charts/CChartSource.h"

class FakeSource : public CChartSource {
  public:
    struct Channel {
        std::string name = "Ch";
        std::string unit = "C";
        int state = 1;
        uint32_t colour = 0x0000FF00;
        int pen = 1;
        float low = 0.0f;
        float high = 100.0f;
        float alarmLow = 0.0f;
        float alarmHigh = 0.0f;
        float alarmLowLow = 0.0f;
        float alarmHighHigh = 0.0f;
        int type = 0;
    };

    // The parameters share the members' names, so the body must say this->channels; the bare name
    // there is the int count.
    FakeSource(int channels, int records, int interval, int64_t start = 1700000000)
        : channels(static_cast<size_t>(channels)),
          records(records),
          interval(interval),
          start(start) {
        for (size_t i = 0; i < this->channels.size(); ++i)
            this->channels[i].name = "Ch" + std::to_string(i + 1);
    }

    int64_t GetStartTime() const override { return start; }
    // The end is the time of the last record, not one interval past it: 200 records at 10 s end at
    // start + 1990. An empty file ends at its start.
    int64_t GetEndTime() const override {
        return start + static_cast<int64_t>(records > 0 ? records - 1 : 0) * interval;
    }
    int GetInterval() const override { return interval; }
    int GetChannelCount() const override { return static_cast<int>(channels.size()); }
    int GetChannelState(int ch) const override { return At(ch).state; }
    void SetChannelState(int ch, int state) override { channels.at(ch).state = state; }
    uint32_t GetChannelColour(int ch) const override { return At(ch).colour; }
    int GetPenWidth(int ch) const override { return At(ch).pen; }
    std::string GetChannelName(int ch) const override { return At(ch).name; }
    std::string GetUnitText(int ch) const override { return At(ch).unit; }
    std::string GetDeviceName() const override { return device; }
    std::string GetValueFormat(int) const override { return "%.1f"; }
    float GetRangeLow(int ch) const override { return At(ch).low; }
    float GetRangeHigh(int ch) const override { return At(ch).high; }
    float GetAlarmLow(int ch) const override { return At(ch).alarmLow; }
    float GetAlarmHigh(int ch) const override { return At(ch).alarmHigh; }
    float GetAlarmLowLow(int ch) const override { return At(ch).alarmLowLow; }
    float GetAlarmHighHigh(int ch) const override { return At(ch).alarmHighHigh; }
    int GetSignalType(int ch) const override { return At(ch).type; }
    bool GetValue(int ch, int64_t t, float* value, float* percent) const override {
        // Counted before the checks, so a read that fails counts too.
        ++reads;
        // An empty file has its end equal to its start, so without the test of records a read at
        // start would succeed.
        if (records <= 0 || t < GetStartTime() || t > GetEndTime())
            return false;
        // Rounds down to the record at or before t: with an interval of 10, start + 19 reads
        // record 1.
        int r = static_cast<int>((t - start) / (interval > 0 ? interval : 1));
        if (missing.count(r))
            return false;
        float v = valueOf ? valueOf(ch, r) : static_cast<float>(r % 100);
        const Channel& c = At(ch);
        if (value)
            *value = v;
        if (percent)
            *percent = (v - c.low) * 100.0f / (c.high - c.low);
        return true;
    }
    int GetLabelCount() const override { return static_cast<int>(labels.size()); }
    ChartLabel GetLabel(int k) const override { return labels.at(static_cast<size_t>(k)); }
    ChartDisplay GetDisplay() const override { return display; }
    int GetRingCount() const override { return rings; }
    int GetRevolution() const override { return revolution; }
    bool IsSegmented() const override { return segmented; }
    bool WriteHeader() override {
        ++writes;
        return writeOk;
    }
    std::string GetPath() const override { return path; }

    std::vector<Channel> channels;
    int records;
    int interval;
    int64_t start;
    std::string device = "Recorder";
    std::string path = "/tmp/fake.plr";
    ChartDisplay display;
    int rings = 4;
    int revolution = 2;
    bool segmented = false;
    std::vector<ChartLabel> labels;
    std::set<int> missing;
    std::function<float(int, int)> valueOf;
    bool writeOk = true;
    mutable long reads = 0;
    int writes = 0;

  private:
    // A negative ch turns into a huge index here, and at() throws for it as for one past the end.
    const Channel& At(int ch) const { return channels.at(static_cast<size_t>(ch)); }
};
