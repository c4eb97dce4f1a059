// The real-time round chart rendered offscreen, probed at the pixels its model gives.
#include "charts/CRRangeView.h"

#include <gtest/gtest.h>

#include "FakeSource.h"
#include "charts/CGdiPainter.h"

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

}  // namespace
