// The real-time round chart rendered offscreen, probed at the pixels its model gives.
#include "charts/CRRangeView.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "FakeSource.h"
#include "charts/CGdiPainter.h"
#include "charts/CRange.h"

namespace {

constexpr uint32_t kBlue = 0x00FF0000;     // 0x00BBGGRR
constexpr uint32_t kMagenta = 0x00FF00FF;  // channel 4's colour

QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0x00FFFFFF;
}

// Five channels, channel 2 switched off: the first page shows 0, 1, 3 and 4, curves and panel
// lines alike; a hidden channel keeps its curve but gets no panel line.
TEST(RealtimeRoundChart, CurvesInTheChannelColoursAndAPanelLineForEachShownChannel) {
    struct Case {
        const char* name;
        int hidden;  // a channel of the page with state 0, or -1
        std::vector<int> lines;
    } const cases[] = {
        {"four shown channels", -1, {0, 1, 3, 4}},
        {"channel 4 hidden", 3, {0, 1, 4}},
    };
    for (const Case& c : cases) {
        FakeSource file(5, 300, 60);
        file.channels[2].state = 2;
        if (c.hidden >= 0)
            file.channels[c.hidden].state = 0;
        file.channels[0].colour = kBlue;
        file.channels[3].colour = kMagenta;
        file.channels[1].alarmLow = 10.0f;
        file.channels[1].alarmHigh = 40.0f;  // the ramp's newest value lies above
        file.display.backColour = 0;
        file.valueOf = [](int ch, int r) {
            return ch == 0 ? static_cast<float>(20 + r % 60) : ch == 1 ? 90.0f : 5.0f + 10 * ch;
        };
        CRRangeView view;
        view.resize(1000, 700);
        view.show();
        view.SetFile(&file);
        CRRange& chart = view.Chart();
        EXPECT_EQ(chart.PageChannels(), (std::vector<int>{0, 1, 3, 4})) << c.name;
        EXPECT_EQ(view.Tabs().count(), 1) << c.name;
        const QImage& image = *chart.WindowImage();
        for (int ch : {0, 3}) {
            const std::vector<ChartPoint> curve = chart.Model().RealtimeCurve(ch);
            ASSERT_GT(curve.size(), 10u) << c.name;
            const QRgb colour = CGdiPainter::Colour(file.channels[ch].colour).rgb() & 0x00FFFFFF;
            int onCurve = 0;
            for (size_t i = 1; i + 1 < curve.size(); i += 5)
                onCurve += Rgb(image, curve[i].x, curve[i].y) == colour ? 1 : 0;
            EXPECT_GE(onCurve, static_cast<int>(curve.size() / 5) - 2) << c.name << ", " << ch;
        }

        // One line per shown channel below device and time, each with its colour swatch; the
        // second (channel 2's number) holds red text; below the last line the panel is empty.
        std::vector<int> channels;
        for (const RoundPanelLine& line : chart.Model().PanelLines(chart.PageChannels()))
            channels.push_back(line.channel);
        EXPECT_EQ(channels, c.lines) << c.name;
        const ChartRect& panel = chart.PanelArea();
        const int l = chart.LineHeight();
        for (size_t k = 0; k < c.lines.size(); ++k) {
            const QRgb swatch =
                CGdiPainter::Colour(file.channels[c.lines[k]].colour).rgb() & 0x00FFFFFF;
            EXPECT_EQ(
                Rgb(image, panel.left + 10, panel.top + (2 + static_cast<int>(k)) * l + l / 2),
                swatch)
                << c.name << ", line " << k;
        }
        int red = 0;
        for (int y = panel.top + 3 * l; y < panel.top + 4 * l; ++y)
            for (int x = panel.left + 10 + 2 * l; x < panel.right - 10; ++x)
                red += Rgb(image, x, y) == 0xFF0000u ? 1 : 0;
        EXPECT_GT(red, 10) << c.name;
        const QRgb face = CGdiPainter::Face().rgb() & 0x00FFFFFF;
        const int below = panel.top + (2 + static_cast<int>(c.lines.size())) * l;
        int drawn = 0;
        for (int y = below + 1; y < below + 2 * l; ++y)
            for (int x = panel.left + 8; x < panel.right - 10; ++x)
                drawn += Rgb(image, x, y) == face ? 0 : 1;
        EXPECT_EQ(drawn, 0) << c.name << ": pixels below the last line";
    }
}

// Each panel text fits its line at the default window sizes, long names and units included:
// the panel's font gets smaller rather than cutting the unit off.
TEST(RealtimeRoundChart, PanelTextsFitTheirLines) {
    FakeSource file(4, 300, 60);
    file.device = "BOILER-HOUSE-0003";
    for (int ch = 0; ch < 4; ++ch) {
        file.channels[ch].name = "FLOW-INLET-N";
        file.channels[ch].unit = "m3/h";
    }
    file.valueOf = [](int, int) { return 733.25f; };
    CRRangeView view;
    view.show();
    view.SetFile(&file);
    for (QSize size : {QSize(1600, 900), QSize(1000, 700), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        view.Chart().Relayout();
        const QFontMetrics metrics(view.Chart().PanelFont());
        const auto texts = view.Chart().PanelTexts();
        ASSERT_EQ(texts.size(), 2u + 2u * 4u);
        EXPECT_TRUE(texts.back().text.endsWith("m3/h"));
        for (const auto& t : texts) {
            SCOPED_TRACE(t.text.toStdString());
            EXPECT_LE(metrics.horizontalAdvance(t.text), t.rect.Width());
            EXPECT_LE(t.rect.right, view.Chart().PanelArea().right);
        }
    }
}

// The history round chart's captions stand whole inside the chart, right of the disc, and
// its ring values turned by 45 degrees keep clear of each other, in the chart sizes of the
// default windows and smaller.
TEST(HistoryRoundChart, CaptionsAndRingValuesFitTheChart) {
    FakeSource file(1, 3000, 60);
    file.rings = 10;
    file.channels[0].low = -20.0f;
    file.channels[0].high = 150.0f;
    CRange chart;
    chart.SetFile(&file);
    chart.SetStartTime(file.GetStartTime());
    chart.SetEndTime(file.GetEndTime());
    chart.show();
    for (QSize size : {QSize(1590, 860), QSize(990, 680), QSize(790, 480), QSize(600, 400)}) {
        SCOPED_TRACE(size.width());
        chart.resize(size);
        chart.Relayout();
        const CRange::Captions captions = chart.CaptionLayout();
        ASSERT_EQ(captions.lines.size(), 4u);
        const QFontMetrics metrics(captions.font);
        const RoundDisc& disc = chart.Model().Disc();
        for (const auto& [at, text] : captions.lines) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_LE(at.x + metrics.horizontalAdvance(text), size.width());
            EXPECT_LE(at.y + metrics.height(), size.height());
            const double dy = std::max(0, at.y - disc.cy);
            EXPECT_GE(at.x, disc.cx + std::sqrt(std::max(0.0, disc.radius * disc.radius - dy * dy)))
                << "right of the disc";
        }

        const std::vector<RoundText> labels = chart.ShownRingLabels();
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(labels.back().text, "150.00");
        const int lineHeight = QFontMetrics(CRange::ScaleFont()).height();
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_GE((labels[i].at.x - labels[i - 1].at.x) * std::sin(M_PI / 4), lineHeight)
                << labels[i - 1].text << " and " << labels[i].text;
    }
}

}  // namespace
