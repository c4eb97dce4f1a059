#pragma once
// The F-value of a sterilisation run, the one computation behind the process chart, its
// read-out, the list and the export. The records are the times start, start + I, ... up to
// the end, I the file's record interval; a record above Ttrip adds 10^((T - Td) / Z) x I / 60
// (minutes), each step in single precision. A record whose temperature cannot be read adds
// nothing. An interval below one second visits no record.
#include <cmath>
#include <cstdint>
#include <vector>

#include "charts/CChartSource.h"
#include "charts/SterParams.h"

// The lethality one record adds; 0 at or below the threshold.
inline float FTerm(float t, const SterParams& p, int interval) {
    if (!(t > p.trip))
        return 0.0f;
    const float exponent = (t - p.td) / p.z;
    const float power = std::pow(10.0f, exponent);
    return power * static_cast<float>(interval) / 60.0f;
}

class CSterRun {
  public:
    struct Record {
        int64_t time = 0;
        bool readable = false;
        float value = 0.0f;
        float percent = 0.0f;
        float f = 0.0f;  // the sum up to and including this record
    };

    // Visits every record of the window in order with its running F; stops early, returning
    // false, when the visitor returns false.
    template <typename Visit>
    static bool Walk(const CChartSource& source, const SterParams& p, int64_t start, int64_t end,
                     Visit&& visit);

    CSterRun() = default;
    // Reads every record of the window once.
    CSterRun(const CChartSource& source, const SterParams& p, int64_t start, int64_t end);

    const std::vector<Record>& Records() const { return m_records; }
    // The record at t or the last one before it; -1 before the first record or with none.
    long IndexAt(int64_t t) const;
    // F summed over the records from the start up to and including t.
    float FAt(int64_t t) const;

  private:
    int64_t m_start = 0;
    int m_interval = 0;
    std::vector<Record> m_records;
};

template <typename Visit>
bool CSterRun::Walk(const CChartSource& source, const SterParams& p, int64_t start, int64_t end,
                    Visit&& visit) {
    const int interval = source.GetInterval();
    if (interval < 1)
        return true;
    float f = 0.0f;
    for (int64_t t = start; t <= end; t += interval) {
        Record r;
        r.time = t;
        r.readable = source.GetValue(p.channel, t, &r.value, &r.percent);
        if (r.readable)
            f += FTerm(r.value, p, interval);
        r.f = f;
        if (!visit(r))
            return false;
        if (end - t < interval)
            break;
    }
    return true;
}
