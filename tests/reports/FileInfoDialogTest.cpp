// The file information and value-label dialogs from the history view.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include <cstring>
#include <functional>

#include "CModalAnswers.h"
#include "DialogTestSupport.h"
#include "ModalWatcher.h"
#include "SegTestSupport.h"
#include "app/CommandIds.h"
#include "platform/Profile.h"
#include "reports/CFileCfgDlg.h"
#include "reports/CSetValueDlg.h"
#include "settings/CClrBtn.h"
#include "settings/CQViewDef.h"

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

// Settings the dialog shows otherwise than they are stored, and bytes no field names: OK
// without an edit gives every one of them back, in both native header families and in a
// segmented file's display segment.
TEST(FileInfoDialogBytes, OkWithoutEditsKeepsStoredSettingsAndUnnamedBytes) {
    RegisterHistoryDialogs();
    TimeZoneGuard zone{"UTC"};
    TempFolder folder;
    ProgramGuard program{folder};
    const auto native = [](const std::string& model, const std::function<void(Bytes&)>& poke) {
        return [model, poke](const std::string& path) {
            mkfixture::NativeSpec spec = ExactSpec(2, 100, kInterval);
            spec.model = model;
            Bytes bytes = mkfixture::BuildNativeFile(spec);
            poke(bytes);
            return mkfixture::WriteBytes(path, bytes);
        };
    };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> write;
        bool segmented = false;
    };
    const Case cases[] = {
        {"256-byte header: ring count 7, grids 0 and 200, flags 2 and 3, reserved bytes",
         native("RZP4HN",
                [](Bytes& b) {
                    b[102] = 7;
                    b[75] = 0;
                    b[76] = 200;
                    b[85] = 2;               // grid shown
                    b[101] = 3;              // scientific display
                    b[200] = 0x5A;           // reserved
                    b[256 + 150] = 0xA5;     // unnamed byte of channel 0's record
                    b[256 + 160 + 101] = 3;  // channel 1's state
                })},
        {"K family: ring count 0, grids 0 and 500, flags 3 and 2, reserved bytes",
         native("RZK9HN3",
                [](Bytes& b) {
                    const size_t block2 = 128 + 2 * 160;
                    b[block2 + 23] = 0;
                    WriteU16(&b[block2 + 10], 0);
                    WriteU16(&b[block2 + 12], 500);
                    b[block2 + 22] = 3;  // grid shown
                    b[64 + 37] = 2;      // scientific display
                    b[40] = 0x5A;        // unnamed bytes of blocks 0 and 2
                    b[block2 + 60] = 0x77;
                    b[128 + 150] = 0xA5;     // unnamed byte of channel 0's record
                    b[128 + 160 + 101] = 3;  // channel 1's state
                })},
        {"segmented: ring count 0, grids 0 and 500, flags 2 and 3",
         [](const std::string& path) {
             SegmentedSample sample = mkfixture::DemoSample(100, 10, 1700000000, 0, true);
             sample.display = DisplayBlock{
                 .yGrids = 0, .xGrids = 500, .ringCount = 0, .gridShown = 2, .scientific = 3};
             return SegmentedFixture::Sample(sample).Write(path);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.segmented ? "odd.rdz" : "odd.plr");
        ASSERT_TRUE(c.write(path));
        const auto open = [&] {
            const QString name = QString::fromStdString(path);
            auto view = c.segmented ? CHCView::OpenSegmentedFile(name) : CHCView::OpenFile(name);
            if (view) {
                view->resize(900, 500);
                view->show();
            }
            return view;
        };
        open().reset();  // opening adds a segmented file's segments, closing sets the length
        const std::vector<uint8_t> before = FileBytes(path);
        auto view = open();
        ASSERT_NE(view, nullptr);
        bool closed = false;
        OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
            Click(dialog, 1037);  // a page change stores the page shown
            Click(dialog, 1);
            closed = !dialog->isVisible();
        });
        view->RunCommand(kFileInfo);
        EXPECT_TRUE(closed);
        view.reset();
        EXPECT_EQ(FirstDifference(FileBytes(path), before), -1);
    }
}

// A default display record apart from the library's own defaults in every field it keeps.
_tagViewDef TypedDefaults() {
    return {.nXMode = 1,
            .nYMode = 1,
            .fYLow = -20.5f,
            .fYHigh = 150.0f,
            .nXGrids = 5,
            .nYGrids = 7,
            .bGridShown = 0,
            .clrGrid = 0x00204060,
            .clrBk = 0x00102030,
            .clrChnl = {1, 2, 3, 4, 5, 6, 7, 8}};
}

// 恢复缺省值 takes the default display as the default display dialog keeps it in "QViewDef.ini"
// of the program folder: its keys, and its own defaults where the file has none. The main
// program's own keys in the same file are not read. Round-chart settings, scientific display,
// pen widths, tags and units stay as stored; OK writes what the dialog shows. Nine channels: the
// seventh colour, and the ninth taking the first.
TEST_F(DialogFixture, RestoreDefaultsShowsTheDefaultDisplaySettings) {
    spec = ExactSpec(9, 100, kInterval);
    for (mkfixture::ChannelSpec& channel : spec.channel) {
        channel.colour = 0x00123456;
        channel.penWidth = 2;
    }
    path = folder.File("nine.plr");
    ASSERT_TRUE(WriteExactFile(path, spec, {}));
    // The grid-shown flag is no key of the library's; the dialog always shows the grid.
    _tagViewDef typed = TypedDefaults();
    const _tagViewDef library{.nXMode = 0,
                              .nYMode = 0,
                              .fYLow = 0.0f,
                              .fYHigh = 100.0f,
                              .nXGrids = 10,
                              .nYGrids = 10,
                              .bGridShown = 0,
                              .clrGrid = 0x00408000,
                              .clrBk = 0x00000000,
                              .clrChnl = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00,
                                          0xFF00FF, 0xFFFFFF, 0x0080FF}};
    struct Case {
        const char* name;
        std::function<void(const std::string& ini)> write;
        _tagViewDef shown;
    };
    const Case cases[] = {
        {"no ini: the library's defaults", [](const std::string&) {}, library},
        {"an ini written by the library", [&](const std::string&) { CQViewDef().SetView(&typed); },
         typed},
        {"the main program's own keys beside the library's are not read",
         [&](const std::string& ini) {
             CQViewDef().SetView(&typed);
             WritePrivateProfileString("ViewDef", "XGridsTime", "20", ini);
             WritePrivateProfileString("ViewDef", "DisplayGrid", "0", ini);
         },
         typed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder program;
        c.write(program.File("QViewDef.ini"));
        const _tagViewDef& d = c.shown;
        auto view = OpenView();
        ASSERT_NE(view, nullptr);
        bool closed = false;
        OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
            const QString ringCount = Control<QLineEdit>(dialog, 1120)->text();
            const QString ringTime = Control<QComboBox>(dialog, 1124)->currentText();
            const bool scientific = Control<QCheckBox>(dialog, 1103)->isChecked();
            Control<QCheckBox>(dialog, 1016)->setChecked(false);
            Type(dialog, 1012, "3");
            Type(dialog, 1017, QStringLiteral("未存"));  // an unsaved edit of the page
            Click(dialog, 1031);
            EXPECT_TRUE(Control<QCheckBox>(dialog, 1016)->isChecked());
            EXPECT_EQ(Control<CClrBtn>(dialog, 1014)->GetColor(), d.clrBk);
            EXPECT_EQ(Control<CClrBtn>(dialog, 1015)->GetColor(), d.clrGrid);
            EXPECT_TRUE(Control<QRadioButton>(dialog, 1006 + d.nXMode)->isChecked());
            EXPECT_TRUE(Control<QRadioButton>(dialog, 1008 + d.nYMode)->isChecked());
            EXPECT_EQ(Control<QLineEdit>(dialog, 1010)->text().toFloat(), d.fYLow);
            EXPECT_EQ(Control<QLineEdit>(dialog, 1011)->text().toFloat(), d.fYHigh);
            EXPECT_EQ(Control<QLineEdit>(dialog, 1012)->text(), QString::number(d.nXGrids));
            EXPECT_EQ(Control<QLineEdit>(dialog, 1013)->text(), QString::number(d.nYGrids));
            EXPECT_EQ(Control<QLineEdit>(dialog, 1120)->text(), ringCount);
            EXPECT_EQ(Control<QComboBox>(dialog, 1124)->currentText(), ringTime);
            EXPECT_EQ(Control<QCheckBox>(dialog, 1103)->isChecked(), scientific);
            for (int ch = 0; ch < 9; ++ch) {
                SCOPED_TRACE(ch + 1);
                EXPECT_EQ(Control<CClrBtn>(dialog, 1024)->GetColor(), d.clrChnl[ch % 8]);
                EXPECT_EQ(Control<QCheckBox>(dialog, 1032)->checkState(), Qt::Checked);
                EXPECT_EQ(Control<QComboBox>(dialog, 1049)->currentText(), QStringLiteral("2"));
                EXPECT_NE(Control<QLineEdit>(dialog, 1017)->text(), QStringLiteral("未存"));
                Click(dialog, 1037);
            }
            Click(dialog, 1);
            closed = !dialog->isVisible();
        });
        view->RunCommand(kFileInfo);
        EXPECT_TRUE(closed);
        view.reset();
        auto file = OpenNative(path);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_nXGrids, d.nXGrids);
        EXPECT_EQ(file->m_clrGrid, d.clrGrid);
        EXPECT_EQ(file->m_Chnl[6].clrChnl, d.clrChnl[6]);
        EXPECT_EQ(file->m_Chnl[8].clrChnl, d.clrChnl[0]);
    }
}

// 恢复缺省值 changes only the default display's fields and the channels' colours and shown
// flags: a hidden channel is shown again, a switched-off one stays off; ranges, pen widths,
// tags, units, round-chart settings and the scientific flag stay as stored. OK writes that into
// the file; cancel leaves it byte for byte.
TEST_F(DialogFixture, RestoreDefaultsChangesOnlyTheDisplayAndWritesOnlyOnOk) {
    constexpr int kChannels = 10;
    spec = ExactSpec(kChannels, 100, kInterval);
    for (int i = 0; i < kChannels; ++i) {
        spec.channel[i].penWidth = static_cast<uint8_t>(1 + i % 3);
        spec.channel[i].name = "TAG" + std::to_string(i);
    }
    spec.channel[2].state = kChannelHidden;
    spec.channel[9].state = kChannelOff;
    path = folder.File("ten.plr");
    TempProgramFolder program;
    _tagViewDef typed = TypedDefaults();
    CQViewDef().SetView(&typed);
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "cancel");
        ASSERT_TRUE(WriteExactFile(path, spec, {}));
        OpenNative(path).reset();  // closing sets the file's length once
        const std::vector<uint8_t> before = FileBytes(path);
        struct {
            uint8_t scientific = 0, revolution = 0;
            _tagChnlInfo channel[kChannels] = {};
        } stored;
        {
            auto file = OpenNative(path);  // the view refuses a file held open
            ASSERT_NE(file, nullptr);
            stored.scientific = file->m_bScientific;
            stored.revolution = file->m_nRevolution;
            std::memcpy(stored.channel, file->m_Chnl, sizeof stored.channel);
        }
        auto view = OpenView();
        ASSERT_NE(view, nullptr);
        OnNextModal<CFileCfgDlg>([&](CFileCfgDlg* dialog) {
            Click(dialog, 1031);
            Click(dialog, ok ? 1 : 2);
        });
        view->RunCommand(kFileInfo);
        view.reset();
        if (!ok) {
            EXPECT_EQ(FirstDifference(FileBytes(path), before), -1);
            continue;
        }
        auto file = OpenNative(path);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_nXMode, typed.nXMode);
        EXPECT_EQ(file->m_nYMode, typed.nYMode);
        EXPECT_EQ(file->m_fYLow, typed.fYLow);
        EXPECT_EQ(file->m_fYHigh, typed.fYHigh);
        EXPECT_EQ(file->m_nYGrids, typed.nYGrids);
        EXPECT_EQ(file->m_clrBk, typed.clrBk);
        EXPECT_EQ(file->m_bGridShown, 1);
        EXPECT_EQ(file->m_bScientific, stored.scientific);
        EXPECT_EQ(file->m_nRevolution, stored.revolution);
        for (int i = 0; i < kChannels; ++i) {
            SCOPED_TRACE("channel " + std::to_string(i + 1));
            const _tagChnlInfo& c = file->m_Chnl[i];
            const _tagChnlInfo& was = stored.channel[i];
            EXPECT_EQ(c.clrChnl, typed.clrChnl[i % 8]);
            EXPECT_EQ(c.nState, i == 9 ? kChannelOff : kChannelShown);
            EXPECT_EQ(c.nPenWidth, was.nPenWidth);
            EXPECT_EQ(0, std::memcmp(c.szName, was.szName, sizeof c.szName));
            EXPECT_EQ(0, std::memcmp(c.szUnit, was.szUnit, sizeof c.szUnit));
            EXPECT_EQ(0, std::memcmp(c.bfSetting, was.bfSetting, sizeof c.bfSetting));
        }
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
