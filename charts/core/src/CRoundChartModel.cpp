#include "charts/CRoundChartModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "charts/ValueText.h"
#include "platform/Numeric.h"

namespace {

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

constexpr int kLabelFont = 14;

}  // namespace

int CRoundChartModel::Hours(int revolution) {
    return revolution == 0 ? 8 : revolution == 1 ? 12 : 24;
}

RoundDisc CRoundChartModel::FitHistory(int w, int h, int d, int e) {
    const int m = static_cast<int16_t>(std::min(h - e, w - d));
    return {(w - std::abs(w - h) / 2 - d) / 2, (h - e) / 2, (m - m / 10) / 2};
}

RoundDisc CRoundChartModel::FitRealtime(int w, int h, int d, int e) {
    const int chartWidth = w - w / 5;
    const int m = static_cast<int16_t>(std::min(h - e, chartWidth - d));
    return {chartWidth / 2, h / 2, (m - m / 10) / 2};
}

RoundDisc CRoundChartModel::FitPage(int w, int g) {
    const int m = std::min(w, g);
    return {w / 2, g / 2, ((12 * m) / 13) / 2};
}

int64_t CRoundChartModel::LocalMidnight(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return t;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

int CRoundChartModel::Rings() const {
    return m_file ? m_file->GetRingCount() : 0;
}

double CRoundChartModel::RingWidth() const {
    return static_cast<double>(m_disc.radius) / (Rings() + 1);
}

int CRoundChartModel::HoursPerTurn() const {
    return Hours(m_file ? m_file->GetRevolution() : 2);
}

std::vector<ChartPoint> CRoundChartModel::Dots(int radius, double turn) const {
    std::vector<ChartPoint> dots;
    const int k = Trunc(turn * radius);
    for (int i = 0; i < k; ++i) {
        const double a = i * kTurn / k;
        dots.push_back(
            {Trunc(m_disc.cx + radius * std::cos(a)), Trunc(m_disc.cy - radius * std::sin(a))});
    }
    return dots;
}

std::vector<int> CRoundChartModel::RingRadii(int first) const {
    std::vector<int> radii;
    const double q = RingWidth();
    for (int i = first; i <= Rings(); ++i)
        radii.push_back(m_disc.radius - Trunc(i * q));
    return radii;
}

std::vector<RoundSpoke> CRoundChartModel::Spokes(int count, int hourEvery) const {
    std::vector<RoundSpoke> spokes;
    const int hub = Trunc(RingWidth());
    const int r = m_disc.radius;
    for (int j = 0; j < count; ++j) {
        const double a = j * kTurn / count;
        const double c = std::cos(a);
        const double s = std::sin(a);
        spokes.push_back({{Trunc(m_disc.cx + hub * c), Trunc(m_disc.cy - hub * s)},
                          {Trunc(m_disc.cx + r * c), Trunc(m_disc.cy - r * s)},
                          j % hourEvery == 0});
    }
    return spokes;
}

std::vector<RoundText> CRoundChartModel::HourNumbers(double radius, int base) const {
    std::vector<RoundText> numbers;
    const int h = HoursPerTurn();
    for (int i = 0; i < h; ++i) {
        const double a = (h / 4 - i) * kTurn / h;
        RoundText t;
        t.at = {Trunc(m_disc.cx + radius * std::cos(a)), Trunc(m_disc.cy - radius * std::sin(a))};
        t.escapement = i < h / 2 ? -3600 * i / h : ((h / 2) * 3600 - 3600 * i) / h + 1800;
        t.text = std::to_string(base + i);
        numbers.push_back(t);
    }
    return numbers;
}

std::vector<RoundText> CRoundChartModel::RingLabels(float lo, float hi, double offset) const {
    std::vector<RoundText> labels;
    const int n = Rings();
    const double q = RingWidth();
    // Without rings the step would divide by zero: the hub alone carries the range's low end.
    const float step = n > 0 ? (hi - lo) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i <= n; ++i)
        labels.push_back({{m_disc.cx + Trunc((i + offset) * q), m_disc.cy},
                          450,
                          FormatChartValue("%.2f", lo + step * static_cast<float>(i))});
    return labels;
}

std::vector<RoundText> CRoundChartModel::PercentLabels() const {
    std::vector<RoundText> labels;
    const int n = Rings();
    const double q = RingWidth();
    for (int i = 0; i <= n; ++i)
        labels.push_back({{m_disc.cx + Trunc(i * q), m_disc.cy},
                          450,
                          FormatChartValue("%.2f", n > 0 ? i * 100.0 / n : 0.0)});
    return labels;
}

int64_t CRoundChartModel::SamplesPerTurn() const {
    const int interval = m_file ? m_file->GetInterval() : 0;
    if (interval <= 0)
        return 0;
    return static_cast<int64_t>(HoursPerTurn()) * 3600 / interval;
}

double CRoundChartModel::SampleAngle(int64_t j, int64_t samples) {
    double a = kQuarterTurn - static_cast<double>(j) * (kTurn / static_cast<double>(samples));
    if (a < 0)
        a += kTurn;
    return a;
}

const CRoundChartModel::AngleTable& CRoundChartModel::Angles(int64_t samples) const {
    if (m_angles.samples != samples) {
        m_angles.cosines.resize(static_cast<size_t>(samples));
        m_angles.sines.resize(static_cast<size_t>(samples));
        for (int64_t j = 0; j < samples; ++j) {
            const double a = SampleAngle(j, samples);
            m_angles.cosines[j] = std::cos(a);
            m_angles.sines[j] = std::sin(a);
        }
        m_angles.samples = samples;
    }
    return m_angles;
}

ChartPoint CRoundChartModel::SamplePoint(float percent, double cosA, double sinA, double q,
                                         int n) const {
    const int r = Trunc(n * q * percent / 100.0) + Trunc(q);
    return {Trunc(m_disc.cx + r * cosA), Trunc(m_disc.cy - r * sinA)};
}

// The samples first .. last - 1 of a revolution from `base` read at once and joined on.
void CRoundChartModel::AppendSamples(int ch, int64_t base, int64_t first, int64_t last,
                                     int64_t samples, std::vector<ChartPoint>& points) const {
    if (last <= first)
        return;
    const auto count = static_cast<size_t>(last - first);
    std::vector<float> percents(count);
    std::vector<uint8_t> readable(count);
    const int interval = m_file->GetInterval();
    m_file->GetPercents(ch, base + first * interval, count, percents.data(), readable.data());
    const double q = RingWidth();
    const int n = Rings();
    const AngleTable& angles = Angles(samples);
    for (size_t i = 0; i < count; ++i) {
        if (!readable[i])
            continue;
        const int64_t j = first + static_cast<int64_t>(i);
        if (j < samples) {
            points.push_back(SamplePoint(percents[i], angles.cosines[j], angles.sines[j], q, n));
        } else {
            const double a = SampleAngle(j, samples);
            points.push_back(SamplePoint(percents[i], std::cos(a), std::sin(a), q, n));
        }
    }
}

std::vector<ChartPoint> CRoundChartModel::HistoryCurve(int ch, int64_t start, int64_t end) const {
    std::vector<ChartPoint> points;
    const int64_t samples = SamplesPerTurn();
    // No interval, or one longer than a revolution, leaves no sample to a turn.
    if (!m_file || samples <= 0 || m_disc.radius <= 0 || end < start)
        return points;
    const int interval = m_file->GetInterval();
    const int64_t d0 = LocalMidnight(start);
    const int64_t d1 = LocalMidnight(end) + 86400;
    const int64_t turns = (d1 - d0) / interval / samples;
    const int64_t turn = static_cast<int64_t>(HoursPerTurn()) * 3600;
    points.reserve(static_cast<size_t>(std::min((end - start) / interval + 1, turns * samples)));
    for (int64_t k = 0; k < turns; ++k) {
        const int64_t base = d0 + k * turn;
        // The samples j whose times base + j x interval lie within start .. end.
        const int64_t first = std::max<int64_t>(0, CeilDiv(start - base, interval));
        const int64_t last = std::min(samples, FloorDiv(end - base, interval) + 1);
        AppendSamples(ch, base, first, last, samples, points);
    }
    return points;
}

int CRoundChartModel::HourBase(int64_t t) const {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return 0;
    const int h = HoursPerTurn();
    return h * (tm.tm_hour / h);
}

int64_t CRoundChartModel::RevolutionStart(int64_t t) const {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return t;
    tm.tm_hour = HourBase(t);
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

std::vector<ChartPoint> CRoundChartModel::RealtimeCurve(int ch) const {
    std::vector<ChartPoint> points;
    const int64_t samples = SamplesPerTurn();
    if (!m_file || samples <= 0 || m_disc.radius <= 0)
        return points;
    const int interval = m_file->GetInterval();
    const int64_t end = m_file->GetEndTime();
    const int64_t t0 = RevolutionStart(end);
    const int64_t first = std::max<int64_t>(0, CeilDiv(m_file->GetStartTime() - t0, interval));
    AppendSamples(ch, t0, first, FloorDiv(end - t0, interval) + 1, samples, points);
    return points;
}

std::vector<RoundPanelLine> CRoundChartModel::PanelLines(const std::vector<int>& channels) const {
    std::vector<RoundPanelLine> lines;
    if (!m_file)
        return lines;
    const int64_t end = m_file->GetEndTime();
    for (int ch : channels) {
        float v = 0.0f;
        if (m_file->GetChannelState(ch) != 1 || !m_file->GetValue(ch, end, &v, nullptr))
            continue;
        RoundPanelLine line;
        line.channel = ch;
        line.number = (ch + 1 < 10 ? "0" : "") + std::to_string(ch + 1) + " ";
        line.name = m_file->GetChannelName(ch);
        line.value = FormatChartValue(m_file->GetValueFormat(ch), v);
        line.unit = m_file->GetUnitText(ch);
        const float low = m_file->GetAlarmLow(ch);
        const float high = m_file->GetAlarmHigh(ch);
        line.alarm = high > low && (v < low || v > high);
        lines.push_back(line);
    }
    return lines;
}
