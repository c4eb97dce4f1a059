/*
 * Computes the pixel geometry of a circular chart, where time runs clockwise from the top and
 * values grow outwards from a hub. The Fit functions choose a disc, and the rings, spokes, labels
 * and curves are then all measured from m_disc, so it has to be set first. A history curve is cut
 * into revolutions by TurnHolding, and AppendSamples turns the records of each into points; the
 * realtime curve does this only for the revolution that holds the file's end. The angle table is
 * cached between calls.
 */
#include "charts/CRoundChartModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "charts/CChartScale.h"
#include "charts/ValueText.h"
#include "platform/Numeric.h"
#include "platform/TimeZone.h"

namespace {

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

constexpr int kLabelFont = 14;

}  // namespace

int CRoundChartModel::Hours(int revolution) {
    // Each length divides 24, so a day holds a whole number of revolutions, and each is a multiple
    // of 4, so a quarter turn is a whole number of hours. TurnHolding, HourBase and HourNumbers
    // depend on this.
    return revolution == 0 ? 8 : revolution == 1 ? 12 : 24;
}

RoundDisc CRoundChartModel::FitHistory(int w, int h, int d, int e) {
    const int m = static_cast<int16_t>(std::min(h - e, w - d));
    // The diameter is nine tenths of the smaller free side. For w = 1000, h = 700, d = 20 and e =
    // 40, m is 660, which gives the centre (415, 330) and a radius of 297.
    return {(w - std::abs(w - h) / 2 - d) / 2, (h - e) / 2, (m - m / 10) / 2};
}

RoundDisc CRoundChartModel::FitRealtime(int w, int h, int d, int e) {
    // The right fifth of the width stays outside the disc's area. With w = 1000 the disc is
    // centred at 400; d and e reduce its size but do not move it.
    const int chartWidth = w - w / 5;
    const int m = static_cast<int16_t>(std::min(h - e, chartWidth - d));
    return {chartWidth / 2, h / 2, (m - m / 10) / 2};
}

RoundDisc CRoundChartModel::FitPage(int w, int g) {
    const int m = std::min(w, g);
    // The diameter is 12/13 of the shorter side, multiplied before dividing to keep the precision:
    // 1300 by 2000 gives a radius of 600.
    return {w / 2, g / 2, ((12 * m) / 13) / 2};
}

int CRoundChartModel::Rings() const {
    return m_file ? m_file->GetRingCount() : 0;
}

double CRoundChartModel::RingWidth() const {
    // The extra band is the hub, and it also keeps the divisor above zero when there are no rings.
    // A radius of 300 with 5 rings gives bands of 50.
    return static_cast<double>(m_disc.radius) / (Rings() + 1);
}

int CRoundChartModel::HoursPerTurn() const {
    // Without a file the chart is laid out for 24 hours.
    return Hours(m_file ? m_file->GetRevolution() : 2);
}

std::vector<ChartPoint> CRoundChartModel::Dots(int radius, double turn) const {
    std::vector<ChartPoint> dots;
    // The number of dots grows with the radius, so circles of different size get about the same
    // spacing. Dot k would fall on dot 0 and is left out; a zero radius gives no dots.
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
    // Runs from the edge inwards: a radius of 300 with 5 rings and first = 1 gives 250, 200, 150,
    // 100 and 50. Passing 0 includes the edge itself.
    for (int i = first; i <= Rings(); ++i)
        radii.push_back(m_disc.radius - Trunc(i * q));
    return radii;
}

std::vector<RoundSpoke> CRoundChartModel::Spokes(int count, int hourEvery) const {
    std::vector<RoundSpoke> spokes;
    const int hub = Trunc(RingWidth());
    const int r = m_disc.radius;
    // Spokes run from the hub's rim to the disc's edge, counted anticlockwise from the right. With
    // count = 96 and hourEvery = 4, every fourth one is marked, 24 in all; hourEvery must not be
    // 0.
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
        // Hour 0 lies a quarter turn up from the right, at the top, and later hours follow
        // clockwise.
        const double a = (h / 4 - i) * kTurn / h;
        RoundText t;
        t.at = {Trunc(m_disc.cx + radius * std::cos(a)), Trunc(m_disc.cy - radius * std::sin(a))};
        // Tenths of a degree, turning each number with the circle. Both branches give the same
        // rotation, the second one a full turn higher to stay positive: with h = 24, hour 6 gets
        // -900 and hour 18 gets 900, which equals -2700.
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
    // One more label than there are rings, since both ends of the range are shown: 0 to 100 over 5
    // rings gives 0, 20, 40, 60, 80 and 100. The offset shifts them outwards in ring widths.
    for (int i = 0; i <= n; ++i) {
        const float v = lo + step * static_cast<float>(i);
        labels.push_back({{m_disc.cx + Trunc((i + offset) * q), m_disc.cy},
                          450,
                          FormatChartValue("%.2f", CChartScale::AxisRowValue(v, lo, hi, n))});
    }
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
    // A 10 second interval over 24 hours gives 8640. An interval longer than the revolution gives
    // 0, which the curves treat as nothing to draw.
    return static_cast<int64_t>(HoursPerTurn()) * 3600 / interval;
}

double CRoundChartModel::SampleAngle(int64_t clock, int64_t turnSeconds) {
    double a =
        kQuarterTurn - static_cast<double>(clock) * (kTurn / static_cast<double>(turnSeconds));
    // Brings the angle back into one turn. Over 24 hours, 06:00 gives 0, at the right, and 12:00
    // gives minus a quarter turn, which becomes three quarters, at the bottom.
    if (a < 0)
        a += kTurn;
    return a;
}

// The angles of the records that fall on the interval's grid from the start hour.
const CRoundChartModel::AngleTable& CRoundChartModel::Angles(int64_t samples,
                                                             int64_t turnSeconds) const {
    // A single table is kept and refilled when the sample count or the revolution length changes,
    // so a returned reference shows the new angles after such a call. `samples` must divide
    // turnSeconds, or the interval worked out below would be cut short.
    if (m_angles.samples != samples || m_angles.turnSeconds != turnSeconds) {
        m_angles.cosines.resize(static_cast<size_t>(samples));
        m_angles.sines.resize(static_cast<size_t>(samples));
        const int64_t interval = turnSeconds / samples;
        for (int64_t j = 0; j < samples; ++j) {
            const double a = SampleAngle(j * interval, turnSeconds);
            m_angles.cosines[j] = std::cos(a);
            m_angles.sines[j] = std::sin(a);
        }
        m_angles.samples = samples;
        m_angles.turnSeconds = turnSeconds;
    }
    return m_angles;
}

ChartPoint CRoundChartModel::SamplePoint(float percent, double cosA, double sinA, double q,
                                         int n) const {
    // 0 percent lies on the hub's rim and 100 on the disc's edge: with 5 rings of 50, a value of
    // 50 percent gives 125 + 50 = 175.
    const int r = Trunc(n * q * percent / 100.0) + Trunc(q);
    return {Trunc(m_disc.cx + r * cosA), Trunc(m_disc.cy - r * sinA)};
}

namespace {

// Seconds east of UTC of the local clock at t.
long ClockOffset(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    // A time that cannot be converted is treated as UTC.
    return localtime_r(&tt, &tm) ? tm.tm_gmtoff : 0;
}

}  // namespace

CRoundChartModel::Turn CRoundChartModel::TurnHolding(int64_t t) const {
    Turn turn;
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return turn;
    const int hours = HoursPerTurn();
    // Rounds down to the revolution's start hour: with 8 hour turns, 14:25 belongs to the one that
    // starts at 08:00.
    tm.tm_hour = hours * (tm.tm_hour / hours);
    tm.tm_min = 0;
    tm.tm_sec = 0;
    struct tm wall = tm;
    // The local fields are read as if they were UTC. Adding the local offset to a record's time
    // and subtracting this gives its clock seconds since the start hour. timegm may rewrite its
    // argument, so it works on a copy.
    turn.wallStart = static_cast<int64_t>(timegm(&wall));
    const int year = tm.tm_year + 1900;
    const int month = tm.tm_mon + 1;
    // The next start hour, or midnight of the next day.
    turn.valid = LocalFieldsToTime(year, month, tm.tm_mday, tm.tm_hour, 0, 0, &turn.start) &&
                 LocalFieldsToTime(year, month, tm.tm_mday, tm.tm_hour + hours, 0, 0, &turn.next) &&
                 turn.start <= t && t < turn.next;
    return turn;
}

// The records first, first + I, ... of a revolution, `count` of them, read at once and joined
// on. A record's angle is its local clock time: after a clock change within the revolution the
// samples keep to the hour numbers, and the repeated hour of the autumn change is drawn over
// the first one.
void CRoundChartModel::AppendSamples(int ch, const Turn& turn, int64_t first, int64_t count,
                                     std::vector<ChartPoint>& points) const {
    if (count <= 0)
        return;
    const auto n = static_cast<size_t>(count);
    std::vector<float> percents(n);
    std::vector<uint8_t> readable(n);
    const int64_t interval = m_file->GetInterval();
    m_file->GetPercents(ch, first, n, percents.data(), readable.data());
    const int64_t turnSeconds = static_cast<int64_t>(HoursPerTurn()) * 3600;
    // The table fits only when the interval divides the revolution. With 7 seconds in 86400 there
    // is a remainder, and each angle is computed on its own.
    const AngleTable* angles =
        turnSeconds % interval == 0 ? &Angles(turnSeconds / interval, turnSeconds) : nullptr;
    const double q = RingWidth();
    const int rings = Rings();
    size_t i = 0;
    while (i < n) {
        // The records i .. end - 1 share the clock offset of record i.
        const long offset = ClockOffset(first + static_cast<int64_t>(i) * interval);
        size_t end = n;
        // Comparing the two ends avoids a time zone lookup per record. This relies on a revolution
        // of at most a day holding no more than one clock change.
        if (ClockOffset(first + static_cast<int64_t>(n - 1) * interval) != offset) {
            // Record i has the offset being compared, so the search starts after it; `end` is then
            // always past i and the outer loop advances.
            size_t lo = i + 1;
            size_t hi = n - 1;
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (ClockOffset(first + static_cast<int64_t>(mid) * interval) == offset)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            end = lo;
        }
        for (; i < end; ++i) {
            if (!readable[i])
                continue;
            const int64_t t = first + static_cast<int64_t>(i) * interval;
            // In a 24 hour turn whose clock goes back one hour at 03:00, a record 3.5 hours after
            // midnight gets clock 9000, which is 02:30. The clamp keeps the table index below in
            // range.
            const int64_t clock =
                std::clamp<int64_t>(t + offset - turn.wallStart, 0, turnSeconds - 1);
            // Records can lie off the grid: a file started at 08:00:03 with a 10 second interval
            // has clocks ending in 3, which the table does not hold.
            if (angles && clock % interval == 0) {
                const auto j = static_cast<size_t>(clock / interval);
                points.push_back(
                    SamplePoint(percents[i], angles->cosines[j], angles->sines[j], q, rings));
            } else {
                const double a = SampleAngle(clock, turnSeconds);
                points.push_back(SamplePoint(percents[i], std::cos(a), std::sin(a), q, rings));
            }
        }
    }
}

std::vector<ChartPoint> CRoundChartModel::HistoryCurve(int ch, int64_t start, int64_t end) const {
    std::vector<ChartPoint> points;
    // No interval, or one longer than a revolution, leaves no sample to a turn.
    if (!m_file || SamplesPerTurn() <= 0 || m_disc.radius <= 0 || end < start)
        return points;
    const int64_t interval = m_file->GetInterval();
    const int64_t origin = m_file->GetStartTime();
    // The records m whose times origin + m x interval lie within start .. end.
    int64_t m = std::max<int64_t>(0, CeilDiv(start - origin, interval));
    // Only records inside the window count: with origin 1000, interval 10 and a window of 1025 to
    // 1062, m is 3 and last is 6, the records at 1030 to 1060.
    const int64_t last = FloorDiv(end - origin, interval);
    if (last < m)
        return points;
    points.reserve(static_cast<size_t>(last - m + 1));
    // Each revolution starts at its start hour of its own local calendar day and holds the
    // records up to the next one's start: 23 or 25 hours of them on a clock-change day.
    while (m <= last) {
        const Turn turn = TurnHolding(origin + m * interval);
        // Keeps the points gathered so far. A valid turn ends after the record at m, which is what
        // makes `through` at least m and lets the loop finish.
        if (!turn.valid)
            break;
        // turn.next belongs to the following revolution, hence the -1.
        const int64_t through = std::min(last, FloorDiv(turn.next - 1 - origin, interval));
        AppendSamples(ch, turn, origin + m * interval, through - m + 1, points);
        m = through + 1;
    }
    return points;
}

int CRoundChartModel::HourBase(int64_t t) const {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return 0;
    const int h = HoursPerTurn();
    // The same rounding as in TurnHolding: 14:25 gives 8 with 8 hour turns and 12 with 12 hour
    // turns.
    return h * (tm.tm_hour / h);
}

std::vector<ChartPoint> CRoundChartModel::RealtimeCurve(int ch) const {
    std::vector<ChartPoint> points;
    if (!m_file || SamplesPerTurn() <= 0 || m_disc.radius <= 0)
        return points;
    const int64_t interval = m_file->GetInterval();
    const int64_t origin = m_file->GetStartTime();
    const int64_t end = m_file->GetEndTime();
    const Turn turn = TurnHolding(end);
    if (!turn.valid || end < origin)
        return points;
    // Records before the revolution's start hour are left out. If the latest record precedes it,
    // the count is 0 and AppendSamples adds nothing.
    const int64_t first = std::max<int64_t>(0, CeilDiv(turn.start - origin, interval));
    const int64_t last = FloorDiv(end - origin, interval);
    AppendSamples(ch, turn, origin + first * interval, last - first + 1, points);
    return points;
}

std::vector<RoundPanelLine> CRoundChartModel::PanelLines(const std::vector<int>& channels) const {
    std::vector<RoundPanelLine> lines;
    if (!m_file)
        return lines;
    const int64_t end = m_file->GetEndTime();
    for (int ch : channels) {
        float v = 0.0f;
        // Only channels in state 1 with a value at the file's end get a line, so the result can be
        // shorter than the channel list.
        if (m_file->GetChannelState(ch) != 1 || !m_file->GetValue(ch, end, &v, nullptr))
            continue;
        RoundPanelLine line;
        line.channel = ch;
        // Channels count from 0 but are shown from 1, padded to two digits: channel 0 reads 01 and
        // channel 9 reads 10.
        line.number = (ch + 1 < 10 ? "0" : "") + std::to_string(ch + 1) + " ";
        line.name = m_file->GetChannelName(ch);
        line.value = FormatChartValue(m_file->GetValueFormat(ch), v);
        line.unit = m_file->GetUnitText(ch);
        const float low = m_file->GetAlarmLow(ch);
        const float high = m_file->GetAlarmHigh(ch);
        // Equal or reversed limits switch the alarm off. A value exactly on a limit raises none:
        // with 10 and 50, 50 is normal and 50.1 is an alarm.
        line.alarm = high > low && (v < low || v > high);
        lines.push_back(line);
    }
    return lines;
}
