// The file information and value-label dialogs from the history view.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "CModalAnswers.h"
#include "DialogTestSupport.h"
#include "ModalWatcher.h"
#include "app/CommandIds.h"
#include "reports/CFileCfgDlg.h"
#include "reports/CSetValueDlg.h"
#include "settings/CClrBtn.h"

namespace {

using namespace cmd;

TEST_F(DialogFixture, RecolouredChannelReachesFileAndChart) {
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
        Click(dialog, 1037);  // next channel
        Control<CClrBtn>(dialog, 1024)->SetColor(0x00336699);
        Control<QLineEdit>(dialog, 1017)->setText(QStringLiteral("新位号"));
        Click(dialog, 1);
    });
    view->RunCommand(kFileInfo);
    EXPECT_EQ(view->GetFile()->GetChannelColour(1), 0x00336699u);
    view.reset();
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_Chnl[1].clrChnl, 0x00336699u);
    EXPECT_EQ(file->GetChannelName(1), "\xD0\xC2\xCE\xBB\xBA\xC5");
}

TEST_F(DialogFixture, RefusedRangesKeepTheDialogOpenAndCancelWritesNothing) {
    OpenNative(path).reset();  // closing sets the file's length once
    const std::vector<uint8_t> before = FileBytes(path);
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    QStringList texts;
    OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
        Control<QRadioButton>(dialog, 1008)->click();  // percent: the range becomes 0 .. 100
        EXPECT_EQ(Control<QLineEdit>(dialog, 1011)->text(), QStringLiteral("100"));
        Type(dialog, 1011, "100.5");
        CModalAnswers answers;
        answers.Box(QMessageBox::Ok);
        answers.Box(QMessageBox::Ok);
        Click(dialog, 1);
        Control<QComboBox>(dialog, 1049)->setEditText("0");
        Type(dialog, 1011, "100");
        Click(dialog, 1);
        texts = answers.Texts();
        EXPECT_TRUE(dialog->isVisible());
        Click(dialog, 1037);
        Click(dialog, 2);
    });
    view->RunCommand(kFileInfo);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("百分比模式显示范围：0 - 100"),
                                  QStringLiteral("输入的数值或文字超出允许范围！")}));
    view.reset();
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(DialogFixture, ValueLabelNamesHoldTenBytes) {
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    QStringList texts;
    OnNextModal<CSetValueDlg>([&](CSetValueDlg* dialog) {
        Type(dialog, 1131, QStringLiteral("一二三四五六"));  // 12 bytes
        Type(dialog, 1133, "42.5");
        Control<QCheckBox>(dialog, 1135)->setChecked(true);
        CModalAnswers answers;
        answers.Box(QMessageBox::Ok);
        Click(dialog, 1);
        texts = answers.Texts();
        Type(dialog, 1131, QStringLiteral("一二三四五"));
        Click(dialog, 1);
    });
    view->RunCommand(kValueLabel);
    EXPECT_EQ(texts, QStringList{QStringLiteral("输入的数值或文字超出允许范围！")});
    view.reset();
    auto file = OpenNative(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_bRefLine[0], 1);
    EXPECT_EQ(file->m_fRefLine[0], 42.5f);
    EXPECT_STREQ(file->m_szRefLine[0], "\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5");
}

}  // namespace
