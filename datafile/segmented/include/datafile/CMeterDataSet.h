#pragma once
// The data set of a segmented file: its channel table ("METER1", built from the
// configuration adapter when the file has none) and its history accessor ("HISDAT", added
// empty when missing).
#include <array>
#include <cstdint>
#include <memory>

#include "datafile/CHisDataSegment.h"
#include "datafile/GrfOpenError.h"
#include "datafile/GrfRecords.h"

class CGrfFile;
class CPGConfig;

class CMeterDataSet {
  public:
    CMeterDataSet() = default;

    // Why Bind would fail before writing anything, or None when it can go on: a channel
    // table exists or can be built (the adapter names the device), and a stored history
    // header is sound.
    static GrfOpenError::Kind BindRefusal(const CPGConfig& adapter, const CGrfFile& container);
    // Reads or builds the channel table and binds or adds the history segment.
    bool Bind(const CPGConfig& adapter, CGrfFile* container);
    // Builds the table from the adapter and stores it as "METER1"; false for an empty alias
    // or when the segment cannot be added.
    bool BuildMeterTable(const CPGConfig& adapter);
    // The value of channel ch at time t. Logarithmic types (5, 6) give the raw number and
    // leave the percent alone; missing-value marks read 0 and 0; linear values are limited
    // to the measuring range. Either pointer may be null.
    bool ReadValue(int ch, int64_t t, float* value, float* percent) const;

    // The channel table in memory; the file information dialog edits it and rewrites the
    // "METER1" data in place.
    _tagMeterInfo& GetMeterInfo() { return m_info; }
    const _tagMeterInfo& GetMeterInfo() const { return m_info; }
    const CHisDataSegment* GetHisData() const { return m_hisData.get(); }

    static bool IsLogarithmic(uint8_t signalType) { return signalType == 5 || signalType == 6; }

  private:
    bool ReadMeterTable();
    bool BindHistory();
    static void FillChannel(const CPGConfig& adapter, int ch, _tagMeterChnl& entry);
    std::array<double, 48> ReadTotals() const;

    std::unique_ptr<CHisDataSegment> m_hisData;
    _tagMeterInfo m_info{};
    CGrfFile* m_container = nullptr;
};
