#pragma once
// Test and demonstration data files written byte by byte from the stored layouts, independent
// of the data file object that reads them: native files of both header families and both
// channel-record forms, and cumulative report files.
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/ChnlRecord.h"

namespace mkfixture {

enum class RecordForm { ByModel, Normal, Extended };

struct ChannelSpec {
    std::string name;  // GBK bytes, at most 31
    std::string unit;  // GBK bytes, at most 15
    uint8_t type = kSignalLinear;
    _tagByteFloat setting[kSettingCount] = {};  // indexed by ChannelSetting
    uint32_t colour = 0;
    uint8_t state = kChannelShown;
    uint8_t penWidth = 1;
    int64_t total = 0;
};

struct LabelSpec {
    int64_t time = 0;
    std::string text;  // GBK bytes, at most 15
};

struct NativeSpec {
    std::string model = "RZP4HN";  // third character 'K': the 'K' family
    std::string device = "Sample recorder";
    int channels = 8;
    uint32_t capacity = 4096;
    uint32_t records = 2880;  // at most the capacity
    uint32_t ringStart = 0;   // in records; stored as a byte offset in 'K' files
    int interval = 30;        // seconds
    uint8_t valueSize = 2;
    int64_t start = 0;  // 0: 2026-01-05 08:00:00 local time
    RecordForm form = RecordForm::ByModel;
    std::vector<ChannelSpec> channel;  // missing entries take DefaultChannel(i)
    std::vector<LabelSpec> labels;
    uint8_t address = 1;
    uint8_t revolution = 2;  // round charts: 0 eight hours, 1 twelve, 2 a day
    // Channel 1 is a sterilisation run instead: 0 to 150 'C, heating from 20 'C over the first
    // quarter of the records, holding 121.1 'C over the middle half, cooling over the last.
    bool sterilisation = false;
};

struct ReportSpec {
    std::string model = "RZK9HN3ARFK";  // third and eleventh character 'K'
    std::string device = "Flow recorder";
    int channels = 2;
    uint8_t type = 0;  // 0 hourly, 1 eight-hour, 2 twelve-hour, other daily
    uint8_t settleHour = 8;
    uint8_t decimals = 2;
    uint32_t capacity = 48;
    uint32_t records = 24;
    int64_t start = 0;  // 0: 2026-01-05 08:00:00 local time
};

// Local time to seconds since 1970; in the repeated hour its earlier time, as the reader
// takes a record of it.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second);
int64_t StartOf(const NativeSpec& spec);
int64_t StartOf(const ReportSpec& spec);
int ReportPeriod(uint8_t type);

// A packed setting.
_tagByteFloat Packed(int16_t number, uint8_t decimals);
ChannelSpec DefaultChannel(int index);
ChannelSpec ChannelOf(const NativeSpec& spec, int index);
bool UsesExtendedRecords(const NativeSpec& spec);

// The temperature of the sterilisation run at record r of n.
double SterilisationTemperature(uint32_t record, uint32_t records);
// The stored value of channel ch in record r: a smooth signal, different per channel.
uint32_t SampleRaw(const NativeSpec& spec, int ch, uint32_t record);
// The total of channel ch in report record r.
int64_t ReportTotal(int ch, uint32_t record);

// The demonstration file: 8 channels, a day at 30 s, three labels.
NativeSpec SampleSpec();

std::vector<uint8_t> BuildNativeFile(const NativeSpec& spec);
std::vector<uint8_t> BuildReportFile(const ReportSpec& spec);
bool WriteNativeFile(const std::string& path, const NativeSpec& spec);
bool WriteReportFile(const std::string& path, const ReportSpec& spec);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mkfixture
