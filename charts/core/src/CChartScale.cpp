#include "charts/CChartScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Numeric.h"
#include "platform/TimeZone.h"

namespace {

int64_t LocalMidnight(int year, int month, int day) {
    int64_t t = -1;
    LocalFieldsToTime(year, month, day, 0, 0, 0, &t);
    return t;
}

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

// Axis rows lie whole steps from the low limit: row m of n steps is (low (n - m) + high m) / n.
// The limits were typed as decimals and are kept as floats, each within half its float spacing
// of what was typed, so a row is the zero row of some typed limits when low (n - m) + high m
// lies within |n - m| of low's half spacings and |m| of high's (-0.3 .. 0.7 in 10, row 3: -1.2e-7
// within 1.9e-7). In doubles a float times a whole count is exact and the sum rounds once; a
// typed limit read through a double adds a double's rounding: a few double roundings of the two
// terms cover both. A row beyond that (5 of -9999995 .. 10000005 in 20: 100 beyond 10) is zero
// for no typed limits and keeps its value, however near zero. Counted so, the row's value as
// its caller reached it (down from a panned top in doubles, out from the hub in floats) decides
// nothing but m.
double HalfFloatSpacing(float limit) {
    const float a = std::abs(limit);
    const float above = std::nextafter(a, std::numeric_limits<float>::infinity());
    return (std::isinf(above) ? a - std::nextafter(a, 0.0f) : above - a) / 2.0;
}

constexpr double kDoubleRoundings = 1.0 / (1LL << 51);

}  // namespace

CChartScale::CChartScale()
    : m_fullStart(LocalMidnight(1998, 3, 24)), m_fullEnd(LocalMidnight(1998, 4, 15)) {}

void CChartScale::SetFullRange(int64_t start, int64_t end) {
    if (end < start)
        return;
    m_fullStart = start;
    m_fullEnd = end;
}

void CChartScale::SetWindow(int64_t start, int64_t end) {
    m_windowStart = start;
    m_windowEnd = end;
}

void CChartScale::ComputeTimeWindow() {
    const int i = m_interval;
    const float span = static_cast<float>(static_cast<int32_t>(m_fullEnd - m_fullStart + 1));
    if (m_position + m_width < 1.0f) {
        m_windowStart = m_fullStart + static_cast<int64_t>(i) * (Trunc(span * m_position) / i);
        m_windowEnd =
            m_fullStart + static_cast<int64_t>(i) * (Trunc(span * (m_position + m_width)) / i);
    } else {
        m_windowEnd = m_fullEnd;
        m_windowStart = m_fullEnd - static_cast<int64_t>(i) * (Trunc(span * m_width) / i);
    }
    m_windowStart = std::max(m_windowStart, m_fullStart);
    m_windowEnd = std::min(m_windowEnd, m_fullEnd);
}

float CChartScale::Fraction(int64_t t) const {
    int64_t span = m_fullEnd - m_fullStart;
    if (span <= 0)
        return 0.0f;
    return static_cast<float>(t - m_fullStart) / static_cast<float>(span);
}

void CChartScale::MoveWindowStart(int64_t t) {
    float p = Fraction(t);
    m_width = std::max((m_position + m_width) - p, 0.0f);
    m_position = p;
    ComputeTimeWindow();
}

void CChartScale::MoveWindowEnd(int64_t t) {
    float e = Fraction(t);
    m_width = m_width - ((m_position + m_width) - e);
    if (m_width < 0.0f) {
        m_position = e;
        m_width = 0.0f;
    }
    ComputeTimeWindow();
}

int64_t CChartScale::PixelToTime(int x, int width) const {
    return std::min(WindowTime(x, width), m_fullEnd);
}

int64_t CChartScale::WindowTime(int x, int width) const {
    int64_t result = m_windowStart;
    if (static_cast<double>(m_position) + static_cast<double>(m_width) >= 0.9999 && x == width - 1)
        x = width;
    if (width > 0) {
        double span = static_cast<double>(m_windowEnd - m_windowStart + 1);
        int64_t cols = SaturatingCast<int64_t>(span * x / width);
        result = m_windowStart + m_interval * (cols / m_interval);
        if (result < 0)
            result = 0;
    }
    return result;
}

int CChartScale::TimeToPixel(int64_t t, int width) const {
    t = std::clamp(t, m_fullStart, std::max(m_fullStart, m_fullEnd));
    int64_t length = m_windowEnd - m_windowStart;
    if (length == 0 || width <= 0)
        return 0;
    float f = static_cast<float>(static_cast<double>(t - m_windowStart) * width /
                                 static_cast<double>(length));
    return std::clamp(Trunc(f + 0.5f), 0, width - 1);
}

std::vector<int64_t> CChartScale::ColumnTimes(int width) const {
    std::vector<int64_t> times;
    times.reserve(static_cast<size_t>(std::max(width, 0)) + 1);
    for (int x = 0; x <= width; ++x)
        times.push_back(PixelToTime(x, width));
    return times;
}

void CChartScale::SetYRange(float min, float max) {
    m_yMin = min;
    m_yMax = max;
    m_topGridValue = max;
}

void CChartScale::SetYGrids(int n, int fileGrids) {
    m_yGridCount = n;
    m_panRemainder = 0;
    m_gridFraction = fileGrids > 0 ? 1.0f / static_cast<float>(fileGrids) : 1.0f;
}

double CChartScale::ValueStep() const {
    return (static_cast<double>(m_yMax) - m_yMin) / std::max(m_yGridCount, 1);
}

void CChartScale::ComputeValueScale(int plotHeight) {
    m_plotHeight = plotHeight;
    const int h = m_plotHeight;
    m_gridSpacing = Trunc(m_gridFraction * static_cast<float>(h) + 0.5f);
    const double perPixel = m_gridSpacing > 0 ? ValueStep() / m_gridSpacing : 0.0;
    const double rem = std::abs(m_panRemainder);
    m_valueTop = m_topGridValue - rem * perPixel;
    m_valueBottom = m_topGridValue - (h + rem) * perPixel;
}

void CChartScale::Pan(int dy) {
    m_panRemainder += dy;
    if (m_gridSpacing > 0) {
        while (m_panRemainder > 0 || std::abs(m_panRemainder) > m_gridSpacing) {
            int q = m_panRemainder > 0 ? 1 : -1;
            m_panRemainder -= q * m_gridSpacing;
            m_topGridValue += ValueStep() * q;
        }
    }
    ComputeValueScale(m_plotHeight);
}

bool CChartScale::Zoom(int dy) {
    int s = m_gridSpacing - dy;
    if (s < kMinGridSpacing || s > kMaxGridSpacing || m_plotHeight <= 0)
        return false;
    m_gridSpacing = s;
    m_gridFraction = static_cast<float>(s) / static_cast<float>(m_plotHeight);
    ComputeValueScale(m_plotHeight);
    return true;
}

int CChartScale::ValueToRow(float v) const {
    const double h = m_plotHeight;
    const double range = m_valueTop - m_valueBottom;
    // No scale (equal Y limits, no height): every value on the bottom edge.
    if (range == 0.0 || !std::isfinite(range))
        return m_plotHeight;
    return std::clamp(Trunc(h - h * (v - m_valueBottom) / range), -kRowReach,
                      m_plotHeight + kRowReach);
}

std::vector<int> CChartScale::GridRows() const {
    std::vector<int> rows;
    if (m_gridSpacing <= 0)
        return rows;
    for (int k = -1;; ++k) {
        int y = m_panRemainder + k * m_gridSpacing;
        if (y - m_plotHeight > 2 * m_gridSpacing)
            break;
        rows.push_back(y);
    }
    return rows;
}

double CChartScale::GridValue(int k) const {
    return AxisRowValue(m_topGridValue - k * ValueStep(), m_yMin, m_yMax,
                        std::max(m_yGridCount, 1));
}

double CChartScale::AxisRowValue(double v, float low, float high, int steps) {
    const double step = (static_cast<double>(high) - low) / steps;
    if (step == 0.0 || !std::isfinite(step))  // no steps to count
        return v;
    const double m = std::round((v - low) / step);
    const double lowPart = static_cast<double>(low) * (steps - m);
    const double highPart = static_cast<double>(high) * m;
    const double sum = lowPart + highPart;
    // An infinite or NaN row (rings stepped in floats past the float range), or one too many
    // steps out for the doubles, lies on no step of the limits: it keeps its value, never 0.
    if (!std::isfinite(sum))
        return v;
    const double limitsRounding =
        HalfFloatSpacing(low) * std::abs(steps - m) + HalfFloatSpacing(high) * std::abs(m);
    const double sumRounding = (std::abs(lowPart) + std::abs(highPart)) * kDoubleRoundings;
    return std::abs(sum) <= limitsRounding + sumRounding ? 0.0 : v;
}
