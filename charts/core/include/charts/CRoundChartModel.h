#pragma once
// The round charts: a channel's values drawn the way a circular chart recorder draws on its
// paper disc. Time runs clockwise from the top, one revolution per 8, 12 or 24 hours; the value
// is the distance from the centre, from the hub (radius q, 0 %) to the outer circle (radius R,
// 100 %), across n rings of width q = R / (n + 1). A sample stands at its local clock time, so
// the hour numbers on the rim hold on clock-change days too. The history round chart draws
// every revolution of a window over one disc; the real-time one the current revolution. Screen
// and page share the geometry; the charts draw what this computes.
#include <cstdint>
#include <string>
#include <vector>

#include "charts/CChartSource.h"
#include "charts/ChartRect.h"

struct RoundDisc {
    int cx = 0;
    int cy = 0;
    int radius = 0;
};

struct RoundText {
    ChartPoint at;       // the text's top-left corner before it is turned
    int escapement = 0;  // tenths of a degree, counter-clockwise
    std::string text;
};

struct RoundSpoke {
    ChartPoint from;
    ChartPoint to;
    bool hour = false;  // 2 pixels wide on screen, solid on paper
};

// A line of the real-time chart's panel: a shown channel whose newest value can be read.
struct RoundPanelLine {
    int channel = 0;
    std::string number;  // "%02d " of the channel's number
    std::string name;    // stored bytes
    std::string value;
    std::string unit;  // stored bytes
    bool alarm = false;
};

class CRoundChartModel {
  public:
    static constexpr double kTurn = 6.283185307136;
    static constexpr double kQuarterTurn = 1.570796326784;

    // Hours of a revolution for the file's setting: 0 eight, 1 twelve, any other twenty-four.
    static int Hours(int revolution);
    // The disc in a chart window of w x h whose margins in its parent are d (left) and e (top).
    static RoundDisc FitHistory(int w, int h, int d, int e);
    // The disc in the left four fifths of a real-time chart window.
    static RoundDisc FitRealtime(int w, int h, int d, int e);
    // The disc on a page of W x G printer pixels.
    static RoundDisc FitPage(int w, int g);

    void SetFile(const CChartSource* file) { m_file = file; }
    const CChartSource* GetFile() const { return m_file; }
    void SetDisc(const RoundDisc& disc) { m_disc = disc; }
    const RoundDisc& Disc() const { return m_disc; }
    int Rings() const;
    // q; the whole radius when there are no rings.
    double RingWidth() const;
    int HoursPerTurn() const;

    // The single pixels of a dotted circle: k dots for a full turn of `turn` radians.
    std::vector<ChartPoint> Dots(int radius, double turn) const;
    // Radii R - (int)(i q) of the rings i = first .. n.
    std::vector<int> RingRadii(int first) const;
    // `count` spokes from the hub to the outer circle; every `hourEvery`-th is an hour.
    std::vector<RoundSpoke> Spokes(int count, int hourEvery) const;
    // The hour numbers base .. base + H - 1 at a radius, turned so the lower half stays
    // readable.
    std::vector<RoundText> HourNumbers(double radius, int base) const;
    // Ring labels on the right-hand horizontal: value lo + (hi - lo) / n x i at radius
    // (i + offset) q; a single label at the hub when there are no rings.
    std::vector<RoundText> RingLabels(float lo, float hi, double offset) const;
    // The real-time chart's percents i x 100 / n.
    std::vector<RoundText> PercentLabels() const;

    // A revolution: it starts at its start hour (a multiple of H) of its own local calendar
    // day and lasts until the next one starts, H hours, or one more or less when the clock
    // changes within it.
    struct Turn {
        bool valid = false;  // false where the local-time conversion fails
        int64_t start = 0;
        int64_t next = 0;
        int64_t wallStart = 0;  // the local clock at the start hour, in seconds as if UTC
    };
    Turn TurnHolding(int64_t t) const;

    // History: the records within start .. end that can be read, each in the revolution that
    // holds it, all revolutions joined in order on one disc.
    std::vector<ChartPoint> HistoryCurve(int ch, int64_t start, int64_t end) const;
    // Real time: the records of the revolution holding the file's end time, the newest
    // included.
    std::vector<ChartPoint> RealtimeCurve(int ch) const;
    // The first hour of the revolution that holds t (local time).
    int HourBase(int64_t t) const;
    // The panel's lines for the channels of a page, in order; hidden channels and unreadable
    // values take no line.
    std::vector<RoundPanelLine> PanelLines(const std::vector<int>& channels) const;

  private:
    // The cosine and sine of every sample angle of a revolution: each turn and each redraw
    // passes the same angles.
    struct AngleTable {
        int64_t samples = 0;
        int64_t turnSeconds = 0;
        std::vector<double> cosines;
        std::vector<double> sines;
    };
    const AngleTable& Angles(int64_t samples, int64_t turnSeconds) const;
    // The angle of the clock time `clock` seconds after the start hour of a revolution of
    // `turnSeconds`, from the top clockwise.
    static double SampleAngle(int64_t clock, int64_t turnSeconds);
    // The sample point of a percent at the angle whose cosine and sine are given, with the
    // ring width q and the ring count n.
    ChartPoint SamplePoint(float percent, double cosA, double sinA, double q, int n) const;
    void AppendSamples(int ch, const Turn& turn, int64_t first, int64_t count,
                       std::vector<ChartPoint>& points) const;
    int64_t SamplesPerTurn() const;

    const CChartSource* m_file = nullptr;
    RoundDisc m_disc;
    mutable AngleTable m_angles;
};
