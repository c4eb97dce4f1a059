/*
 * Keeps the records of one walk in memory and answers lookups by time, turning the time into an
 * index by dividing by the interval.
 */
#include "charts/CSterRun.h"

#include <algorithm>

CSterRun::CSterRun(const CChartSource& source, const SterParams& p, int64_t start, int64_t end)
    : m_start(start), m_interval(source.GetInterval()) {
    if (m_interval >= 1 && end >= start)
        m_records.reserve(static_cast<size_t>((end - start) / m_interval + 1));
    Walk(source, p, start, end, [this](const Record& r) {
        m_records.push_back(r);
        return true;
    });
}

long CSterRun::IndexAt(int64_t t) const {
    if (m_records.empty() || t < m_start)
        return -1;
    const int64_t k = (t - m_start) / m_interval;
    // A time past the end gets the last record: with 5 records, k = 9 becomes 4.
    return static_cast<long>(std::min<int64_t>(k, static_cast<int64_t>(m_records.size()) - 1));
}

float CSterRun::FAt(int64_t t) const {
    const long k = IndexAt(t);
    return k < 0 ? 0.0f : m_records[static_cast<size_t>(k)].f;
}
