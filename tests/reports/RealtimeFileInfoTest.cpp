// The file information dialog of the real-time view, while it acquires from the recorder
// simulator through the real plug-in.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMessageBox>
#include <optional>

#include "CChildFrame.h"
#include "CModalAnswers.h"
#include "CSimLine.h"
#include "ModalWatcher.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "recsim/DriverProfiles.h"
#include "reports/CFileCfgDlg.h"
#include "reports/RegisterHistoryDialogs.h"
#include "settings/CClrBtn.h"
#include "settings/ComSettings.h"

namespace {

using namespace cmd;

TEST(RealtimeFileInfo, RecolouringWhileAcquiringKeepsTotalsAndRecords) {
    RegisterHistoryDialogs();
    CRecorderProfile profile;
    ASSERT_TRUE(MakeDriverProfile("P4HN3", StandardRecorderContent("P4HN3", 4), &profile));
    std::optional<CSimLine> line(std::in_place, profile, true);
    ASSERT_TRUE(line->IsReady());
    ASSERT_TRUE(WriteComSettings(ComIniPath(), line->Param(1)));
    QMdiArea area;
    auto* view = new CRCView;
    auto* frame = new CChildFrame(view);
    area.addSubWindow(frame);
    area.resize(1000, 700);
    area.show();
    frame->showMaximized();
    EXPECT_FALSE(view->IsCommandEnabled(kFileInfo)) << "only while acquiring";

    ASSERT_TRUE(view->RunCommand(kStart));
    ASSERT_TRUE(view->Engine().IsAcquiring());
    ASSERT_TRUE(view->IsCommandEnabled(kFileInfo));
    view->File().SetChannelTotal(2, 987654321);
    OnNextModal<CFileCfgDlg>([](CFileCfgDlg* dialog) {
        dialog->findChild<CClrBtn*>("1024")->SetColor(0x00445566);
        dialog->findChild<QPushButton*>("1")->click();
    });
    view->RunCommand(kFileInfo);
    EXPECT_EQ(view->File().m_Chnl[0].clrChnl, 0x00445566u);
    EXPECT_EQ(view->File().GetChannelTotal(2), 987654321);
    EXPECT_TRUE(view->Engine().IsAcquiring());

    CModalAnswers answers;
    answers.Box(QMessageBox::Yes);
    view->RunCommand(kStop);
    answers.Box(QMessageBox::No);  // not saved
    frame->close();
}

}  // namespace
