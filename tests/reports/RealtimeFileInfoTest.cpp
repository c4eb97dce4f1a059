// The file information dialog of the real-time view and its round chart, while it acquires
// from the recorder simulator through the real plug-in.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMessageBox>
#include <optional>

#include "CChildFrame.h"
#include "CModalAnswers.h"
#include "CSimLine.h"
#include "LiveViewSetup.h"
#include "ModalWatcher.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CGdiPainter.h"
#include "charts/CRRangeView.h"
#include "recsim/DriverProfiles.h"
#include "reports/CFileCfgDlg.h"
#include "reports/RegisterHistoryDialogs.h"
#include "settings/CClrBtn.h"
#include "settings/ComSettings.h"

namespace {

using namespace cmd;

// Changes channel 0's colour through the dialog twice, first from the real-time view and then from
// its round chart, and checks after the first that the acquisition still runs and a total is
// untouched.
TEST(RealtimeFileInfo, RecolouringWhileAcquiringKeepsTotalsAndRecords) {
    RegisterHistoryDialogs();
    CRecorderProfile profile;
    ASSERT_TRUE(MakeDriverProfile("P4HN3", StandardRecorderContent("P4HN3", 4), &profile));
    std::optional<CSimLine> line(std::in_place, profile, true);
    ASSERT_TRUE(line->IsReady());
    // The simulator's port settings must be on disk before kStart opens the line.
    ASSERT_TRUE(WriteComSettings(ComIniPath(), line->Param(1)));
    QMdiArea area;
    auto [view, frame] = ShowRealtimeView(area);
    EXPECT_FALSE(view->IsCommandEnabled(kFileInfo)) << "only while acquiring";

    ASSERT_TRUE(view->RunCommand(kStart));
    ASSERT_TRUE(view->Engine().IsAcquiring());
    ASSERT_TRUE(view->IsCommandEnabled(kFileInfo));
    // A recognisable total on a channel that is not recoloured: if accepting the dialog put back
    // older channel data, this number would be lost.
    view->File().SetChannelTotal(2, 987654321);
    // Control "1024" is the colour button of the first channel and "1" accepts the dialog. The
    // handler is set first because RunCommand does not return while the dialog is open.
    OnNextModal<CFileCfgDlg>([](CFileCfgDlg* dialog) {
        dialog->findChild<CClrBtn*>("1024")->SetColor(0x00445566);
        dialog->findChild<QPushButton*>("1")->click();
    });
    view->RunCommand(kFileInfo);
    EXPECT_EQ(view->File().m_Chnl[0].clrChnl, 0x00445566u);
    EXPECT_EQ(view->File().GetChannelTotal(2), 987654321);
    EXPECT_TRUE(view->Engine().IsAcquiring());

    // The same dialog from the round chart's context menu: its colour swatch follows.
    ASSERT_TRUE(view->RunCommand(kRoundChart));
    auto* round = qobject_cast<CRRangeView*>(view->RoundFrame()->widget());
    ASSERT_NE(round, nullptr);
    // Counts the pixels of the new colour in the chart's window image. The stored colour goes
    // through the painter's conversion first, and the image is fetched on each call, so a redraw
    // is seen.
    const auto swatchPixels = [round] {
        const QRgb wanted = CGdiPainter::Colour(0x00224488).rgb();
        const QImage& image = *round->Chart().WindowImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == wanted ? 1 : 0;
        return n;
    };
    // None before the change, so the pixels counted afterwards can only come from the recolouring.
    EXPECT_EQ(swatchPixels(), 0);
    ASSERT_TRUE(round->IsCommandEnabled(kFileInfo));
    OnNextModal<CFileCfgDlg>([](CFileCfgDlg* dialog) {
        dialog->findChild<CClrBtn*>("1024")->SetColor(0x00224488);
        dialog->findChild<QPushButton*>("1")->click();
    });
    EXPECT_TRUE(round->RunCommand(kFileInfo));
    EXPECT_EQ(view->File().m_Chnl[0].clrChnl, 0x00224488u);
    EXPECT_GT(swatchPixels(), 20);

    CModalAnswers answers;
    // Queued before kStop, since a question would otherwise wait for a user; the No is added only
    // once the command has returned.
    answers.Box(QMessageBox::Yes);
    view->RunCommand(kStop);
    answers.Box(QMessageBox::No);  // not saved
    EXPECT_TRUE(round->IsCommandEnabled(kFileInfo)) << "also after the stop";
    // The flag proves that the dialog really opened after the stop, not just that the command
    // returned true.
    bool shown = false;
    OnNextModal<CFileCfgDlg>([&shown](CFileCfgDlg* dialog) {
        shown = true;
        dialog->reject();
    });
    EXPECT_TRUE(round->RunCommand(kFileInfo));
    EXPECT_TRUE(shown);
    frame->close();
}

}  // namespace
