// The file information and value-label dialogs from the history view.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

// OK without an edit gives the file back byte for byte, whichever page is shown: a 31-byte tag,
// a unit that is no GBK ("\xA1 A") and tags ending in half a character are not rewritten.
TEST_F(DialogFixture, OkWithoutEditsLeavesTheFileByteIdentical) {
    spec = ExactSpec(3, 100, kInterval);
    spec.channel[0].name = std::string(31, 'N');
    spec.channel[0].unit =
        "\xA1\x20"
        "A";
    spec.channel[1].name = "Tag\xB0";
    spec.channel[1].unit =
        "\xA1\x20"
        "A";
    spec.channel[2].name = std::string(30, 'L') + "\xB0";
    spec.device = std::string(30, 'D') + "\xB0";
    path = folder.File("bytes.plr");
    ASSERT_TRUE(WriteExactFile(path, spec, {}));
    OpenNative(path).reset();  // closing sets the file's length once
    const std::vector<uint8_t> before = FileBytes(path);
    for (int pages = 0; pages < 3; ++pages) {
        auto view = OpenView();
        ASSERT_NE(view, nullptr);
        bool closed = false;
        OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
            for (int i = 0; i < pages; ++i)
                Click(dialog, 1037);
            Click(dialog, 1);
            closed = !dialog->isVisible();
        });
        view->RunCommand(kFileInfo);
        EXPECT_TRUE(closed);
        view.reset();
        EXPECT_EQ(FirstDifference(FileBytes(path), before), -1)
            << "channel " << pages + 1 << " shown";
    }
}

// A pen width that does not fit a byte is refused on OK from any page: its page comes back
// with the message, and nothing is written.
TEST_F(DialogFixture, BadPenWidthOnAnotherPageIsRefused) {
    OpenNative(path).reset();  // closing sets the file's length once
    const std::vector<uint8_t> before = FileBytes(path);
    auto view = OpenView();
    ASSERT_NE(view, nullptr);
    for (const char* width : {"0", "300", "-1"}) {
        QStringList texts;
        QString title;
        QString shownWidth;
        bool open = false;
        OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
            Control<QComboBox>(dialog, 1049)->setEditText(width);
            Click(dialog, 1037);  // channel 2
            Control<QComboBox>(dialog, 1049)->setEditText("2");
            CModalAnswers answers;
            answers.Box(QMessageBox::Ok);
            Click(dialog, 1);
            texts = answers.Texts();
            open = dialog->isVisible();
            title = Control<QGroupBox>(dialog, 1043)->title();
            shownWidth = Control<QComboBox>(dialog, 1049)->currentText();
            if (open)
                Click(dialog, 2);
        });
        view->RunCommand(kFileInfo);
        EXPECT_EQ(texts, QStringList{QStringLiteral("输入的数值或文字超出允许范围！")}) << width;
        EXPECT_TRUE(open) << width;
        EXPECT_EQ(title, QStringLiteral("通道 1 信息")) << width;
        EXPECT_EQ(shownWidth, QString::fromLatin1(width));
    }
    view.reset();
    EXPECT_EQ(FirstDifference(FileBytes(path), before), -1);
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
