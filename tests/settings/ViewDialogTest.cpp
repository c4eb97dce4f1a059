/*
 * Drives the two display settings dialogs through their real controls, first on their own and then
 * through CQViewDef and its file. ViewDialog shows a dialog on a copied record without blocking,
 * so a test can set controls, press OK (id 1) and read the record afterwards. Message boxes and
 * colour choosers are modal and hold the click that opens them, so their answer is set up before
 * that click. The DisplayDefaultsLibrary tests do the same around ShowQWnd and look at the text of
 * QViewDef.ini in a temporary program folder.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <memory>

#include "ModalWatcher.h"
#include "TempFolder.h"
#include "settings/CClrBtn.h"
#include "settings/CEngViewDlg.h"
#include "settings/CQViewDef.h"
#include "settings/CViewSetDlg.h"
#include "settings/ViewSettings.h"

namespace {

enum class Language { Chinese, English };

// Differs from the defaults in every field the dialogs edit, so a control left at its default
// shows. 12.34567 tells the stages apart: the edit field shows 12.3457 and the file keeps 12.346.
_tagViewDef Record() {
    _tagViewDef view{};
    view.nXMode = 1;
    view.nYMode = 1;
    view.fYLow = 12.34567f;
    view.fYHigh = 50.0f;
    view.nXGrids = 7;
    view.nYGrids = 3;
    view.bGridShown = 1;
    view.clrGrid = 0x112233;
    view.clrBk = 0x445566;
    for (uint32_t i = 0; i < 8; ++i)
        view.clrChnl[i] = 0x010101 * (i + 1);
    return view;
}

// One open default display dialog on a record of the test's own.
class ViewDialog {
  public:
    // The dialog works on the address of m_view, not of the argument, so View() shows what the
    // dialog itself has written. show() returns at once and leaves the test in control.
    ViewDialog(Language language, const _tagViewDef& view) : m_view(view) {
        if (language == Language::Chinese)
            m_dialog = std::make_unique<CViewSetDlg>(&m_view);
        else
            m_dialog = std::make_unique<CEngViewDlg>(&m_view);
        m_dialog->show();
    }

    QRadioButton* Radio(int id) { return Find<QRadioButton>(id); }
    QLineEdit* Edit(int id) { return Find<QLineEdit>(id); }
    CClrBtn* Color(int id) { return Find<CClrBtn>(id); }
    void Click(int id) { Find<QPushButton>(id)->click(); }
    void Type(const char* yLow, const char* yHigh, const char* xGrids, const char* yGrids) {
        Edit(11004)->setText(yLow);
        Edit(11005)->setText(yHigh);
        Edit(11006)->setText(xGrids);
        Edit(11007)->setText(yGrids);
    }
    // A dialog that is still open and one that was cancelled both fail this; only a completed OK
    // passes.
    bool Accepted() const {
        return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted;
    }
    bool Open() const { return m_dialog->isVisible(); }
    const _tagViewDef& View() const { return m_view; }
    QString Caption() const { return m_dialog->windowTitle(); }

  private:
    // The controls carry their numeric id as object name, 11004 as "11004". EXPECT_NE and not
    // ASSERT_NE, as the latter cannot be used in a function that returns a value.
    template <typename Widget>
    Widget* Find(int id) {
        auto* widget = m_dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    // Declared before m_dialog: it must exist before the dialog gets its address, and must outlive
    // the dialog.
    _tagViewDef m_view;
    std::unique_ptr<CViewDefDlg> m_dialog;
};

const char* Name(Language language) {
    return language == Language::Chinese ? "Chinese" : "English";
}

TEST(ViewDialogs, ShowTheRecordInTheirControls) {
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(Name(language));
        ViewDialog dialog(language, Record());
        EXPECT_FALSE(dialog.Radio(11000)->isChecked());
        EXPECT_TRUE(dialog.Radio(11001)->isChecked());
        EXPECT_FALSE(dialog.Radio(11002)->isChecked());
        EXPECT_TRUE(dialog.Radio(11003)->isChecked());
        EXPECT_EQ(dialog.Edit(11004)->text(), "12.3457");
        EXPECT_EQ(dialog.Edit(11005)->text(), "50");
        EXPECT_EQ(dialog.Edit(11006)->text(), "7");
        EXPECT_EQ(dialog.Edit(11007)->text(), "3");
        // 11008 is the background, 11009 the grid, and 11010 to 11017 are the eight channels.
        EXPECT_EQ(dialog.Color(11008)->GetColor(), 0x445566u);
        EXPECT_EQ(dialog.Color(11009)->GetColor(), 0x112233u);
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(dialog.Color(11010 + i)->GetColor(), 0x010101 * (i + 1)) << i;
    }
}

TEST(ViewDialogs, StoredModeWithoutAButtonChecksNone) {
    _tagViewDef view = Record();
    // 255 belongs to neither X button. OK must store it back as it was and not fall back to mode
    // 0.
    view.nXMode = 255;
    ViewDialog dialog(Language::Chinese, view);
    EXPECT_FALSE(dialog.Radio(11000)->isChecked());
    EXPECT_FALSE(dialog.Radio(11001)->isChecked());
    dialog.Click(1);
    ASSERT_TRUE(dialog.Accepted());
    EXPECT_EQ(dialog.View().nXMode, 255);
}

TEST(ViewDialogs, OkStoresTheControlsAndKeepsGridCountsWithinOneToFifty) {
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(Name(language));
        ViewDialog dialog(language, Record());
        dialog.Radio(11000)->setChecked(true);
        // The record is in value mode, so -50 is a valid low end. 60 and -5 are beyond the grid
        // limits, but are clamped and not refused.
        dialog.Type("-50", "50", "60", "-5");
        // All 32 bits must come through, even with the top byte set.
        dialog.Color(11008)->SetColor(0xFFFFFFFF);
        dialog.Color(11017)->SetColor(0x0080FF);
        dialog.Click(1);
        ASSERT_TRUE(dialog.Accepted());
        const _tagViewDef& view = dialog.View();
        EXPECT_EQ(view.nXMode, 0);
        EXPECT_EQ(view.nYMode, 1);
        EXPECT_EQ(view.fYLow, -50.0f);
        EXPECT_EQ(view.fYHigh, 50.0f);
        EXPECT_EQ(view.nXGrids, 50);
        EXPECT_EQ(view.nYGrids, 1);  // typed -5: a chart needs a division
        EXPECT_EQ(view.bGridShown, 1);
        EXPECT_EQ(view.clrBk, 0xFFFFFFFFu);
        EXPECT_EQ(view.clrGrid, 0x112233u);
        EXPECT_EQ(view.clrChnl[0], 0x010101u);
        EXPECT_EQ(view.clrChnl[7], 0x0080FFu);
    }
}

TEST(ViewDialogs, RangeErrorsAreShownAndKeepTheDialogOpen) {
    const char* const percentZh = "百分比模式显示范围：0 - 100";
    const char* const rangeZh = "Y轴显示范围设置错误！";
    const char* const percentEn = "Range of percent display ：0 - 100";
    const char* const rangeEn = "Error about Y axis time range!";
    const struct {
        const char* why;
        Language language;
        int yModeButton;
        const char *low, *high;
        const char* message;
    } cases[] = {
        {"percent above 100", Language::Chinese, 11002, "0", "100.5", percentZh},
        {"percent below 0", Language::Chinese, 11002, "-1", "50", percentZh},
        {"percent above 100", Language::English, 11002, "0", "100.5", percentEn},
        {"equal ends in percent", Language::Chinese, 11002, "50", "50", rangeZh},
        {"equal ends in value mode", Language::English, 11003, "7", "7", rangeEn},
        {"reversed ends", Language::Chinese, 11003, "10", "-10", rangeZh},
        {"an end the file cannot carry", Language::English, 11003, "0", "1e17", rangeEn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(Name(c.language));
        ViewDialog dialog(c.language, Record());
        // The mode is set before the ends are typed, as choosing a Y mode can reset them to 0 and
        // 100.
        dialog.Radio(c.yModeButton)->setChecked(true);
        dialog.Type(c.low, c.high, "60", "10");
        MessageSeen message;
        ExpectMessageBox(message);
        dialog.Click(1);
        EXPECT_EQ(message.text, QString::fromUtf8(c.message));
        EXPECT_EQ(message.caption, c.language == Language::Chinese ? "提示..." : "Information...");
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        EXPECT_TRUE(dialog.Open());
        // Nothing may be stored from refused input. The typed 60 would have been stored as 50, so
        // the 7 shows that the range is judged before the record is touched. The typed text stays
        // in its field for the user to correct.
        EXPECT_EQ(dialog.View().fYHigh, 50.0f);
        EXPECT_EQ(dialog.View().nXGrids, 7);
        EXPECT_EQ(dialog.Edit(11005)->text(), c.high);
    }
}

TEST(ViewDialogs, AcceptedRangesEndTheDialog) {
    // The counterpart of the refusals: 0 and 100 themselves belong to the percent range, and value
    // mode has no such bounds.
    const struct {
        const char* why;
        int yModeButton;
        const char *low, *high;
    } cases[] = {
        {"percent with its bounds", 11002, "0", "100"},
        {"value mode with negatives", 11003, "-50", "50"},
        {"value mode beyond 100", 11003, "0", "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ViewDialog dialog(Language::Chinese, Record());
        dialog.Radio(c.yModeButton)->setChecked(true);
        dialog.Type(c.low, c.high, "10", "10");
        dialog.Click(1);
        EXPECT_TRUE(dialog.Accepted());
    }
}

TEST(ViewDialogs, FieldsThatAreNotNumbersPrompt) {
    // An empty field counts as no number, and 2.5 is refused as a grid count rather than cut to 2.
    const struct {
        const char* why;
        Language language;
        const char *low, *xGrids;
        const char* prompt;
    } cases[] = {
        {"Y low not a number", Language::Chinese, "abc", "10", "请输入一个数字。"},
        {"Y low not a number", Language::English, "", "10", "Please enter a number."},
        {"grid count not an integer", Language::Chinese, "0", "2.5", "请输入一个整数。"},
        {"grid count not an integer", Language::English, "0", "ten", "Please enter an integer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(Name(c.language));
        ViewDialog dialog(c.language, Record());
        dialog.Type(c.low, "50", c.xGrids, "10");
        MessageSeen prompt;
        ExpectMessageBox(prompt);
        dialog.Click(1);
        EXPECT_EQ(prompt.text, QString::fromUtf8(c.prompt));
        EXPECT_TRUE(dialog.Open());
        // The exact value shows an untouched record; one that had gone through the field's text
        // would be 12.3457.
        EXPECT_EQ(dialog.View().fYLow, 12.34567f);
    }
}

TEST(ViewDialogs, ChoosingAYModeSetsTheRangeToZeroToHundred) {
    // 11003 is already checked in Record(), so clicking it changes no state, yet the range is
    // still reset. The reset must therefore follow the click and not a change of the button. That
    // is why click() is used here: setChecked() does not emit clicked.
    for (int button : {11002, 11003}) {
        SCOPED_TRACE(button);
        ViewDialog dialog(Language::Chinese, Record());
        dialog.Radio(button)->click();
        EXPECT_EQ(dialog.Edit(11004)->text(), "0");
        EXPECT_EQ(dialog.Edit(11005)->text(), "100");
        EXPECT_EQ(dialog.Edit(11006)->text(), "7");
    }
}

TEST(ViewDialogs, DefaultButtonShowsTheDefaultsAndOkStoresThem) {
    ViewDialog dialog(Language::English, Record());
    dialog.Click(11018);
    EXPECT_TRUE(dialog.Radio(11000)->isChecked());
    EXPECT_TRUE(dialog.Radio(11002)->isChecked());
    EXPECT_EQ(dialog.Edit(11004)->text(), "0");
    EXPECT_EQ(dialog.Edit(11005)->text(), "100");
    EXPECT_EQ(dialog.Edit(11006)->text(), "10");
    EXPECT_EQ(dialog.Edit(11007)->text(), "10");
    EXPECT_EQ(dialog.Color(11008)->GetColor(), 0u);
    EXPECT_EQ(dialog.Color(11009)->GetColor(), 0x408000u);
    EXPECT_EQ(dialog.Color(11010)->GetColor(), 0x0000FFu);
    EXPECT_EQ(dialog.Color(11017)->GetColor(), 0x0080FFu);
    EXPECT_EQ(dialog.View().nXGrids, 7);  // nothing is taken before OK

    dialog.Click(1);
    ASSERT_TRUE(dialog.Accepted());
    // SetDefaultView leaves bGridShown alone, so the flag comes from Record() here as it does in
    // the dialog.
    _tagViewDef defaults = Record();
    SetDefaultView(defaults);
    EXPECT_EQ(dialog.View().clrGrid, defaults.clrGrid);
    EXPECT_EQ(dialog.View().clrBk, defaults.clrBk);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(dialog.View().clrChnl[i], defaults.clrChnl[i]) << i;
    EXPECT_EQ(dialog.View().nXMode, 0);
    EXPECT_EQ(dialog.View().fYHigh, 100.0f);
    EXPECT_EQ(dialog.View().nYGrids, 10);
    EXPECT_EQ(dialog.View().bGridShown, 1);
}

TEST(ViewDialogs, ColourButtonOpensTheChooserWithItsColour) {
    ViewDialog dialog(Language::Chinese, Record());
    QColor preset;
    OnNextModal<QColorDialog>([&preset](QColorDialog* chooser) {
        preset = chooser->currentColor();
        chooser->setCurrentColor(QColor(0x10, 0x20, 0x30));
        chooser->accept();
    });
    QTest::mouseClick(dialog.Color(11009), Qt::LeftButton);
    // Colours hold red in the low byte: 0x112233 is red 0x33, green 0x22, blue 0x11, and the
    // chosen 0x10, 0x20, 0x30 comes back as 0x302010.
    EXPECT_EQ(preset, QColor(0x33, 0x22, 0x11));
    dialog.Click(1);
    ASSERT_TRUE(dialog.Accepted());
    EXPECT_EQ(dialog.View().clrGrid, 0x302010u);
}

TEST(ViewDialogs, CarryTheirTexts) {
    ViewDialog chinese(Language::Chinese, Record());
    ViewDialog english(Language::English, Record());
    EXPECT_EQ(chinese.Caption(), "缺省显示参数设置");
    EXPECT_EQ(english.Caption(), "Dialog");
    EXPECT_EQ(chinese.Radio(11001)->text(), "长时间");
    EXPECT_EQ(english.Radio(11002)->text(), "percent");
}

// CQViewDef over a program folder of the test's own.
class DisplayDefaultsLibrary : public ::testing::Test {
  protected:
    std::string IniText() { return ReadText(m_folder.File("QViewDef.ini")); }
    // Must stay before m_viewDef, so that the program folder is set before the CQViewDef is
    // constructed and lasts until it is gone.
    TempProgramFolder m_folder;
    CQViewDef m_viewDef;
};

TEST_F(DisplayDefaultsLibrary, GridColourSavedByTheDialogIsWhatGetViewReturns) {
    OnNextModal<CViewSetDlg>([](CViewSetDlg* dialog) {
        // The second handler is set up from within the first, when the settings dialog is already
        // the active modal and the colour chooser is the next one to open. Both clicks run inside
        // ShowQWnd(0), which returns once OK has closed the dialog.
        OnNextModal<QColorDialog>([](QColorDialog* chooser) {
            chooser->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
            chooser->accept();
        });
        QTest::mouseClick(dialog->findChild<CClrBtn*>("11009"), Qt::LeftButton);
        dialog->findChild<QPushButton*>("1")->click();
    });
    m_viewDef.ShowQWnd(0);
    _tagViewDef view{};
    m_viewDef.GetView(&view);
    EXPECT_EQ(view.clrGrid, 0xEFCDABu);
    // 0xEFCDAB in decimal: 239 * 65536 + 205 * 256 + 171.
    EXPECT_NE(IniText().find("ClrGrid=15715755\n"), std::string::npos);
}

TEST_F(DisplayDefaultsLibrary, CancelAndUnknownLanguagesLeaveTheFileAsItWas) {
    // "<missing>" is what ReadText gives for no file, so one string serves as both the state to
    // set up and the state to expect. The other text has spaces and CRLF that a fresh write of the
    // settings does not produce, so a rewrite would show.
    for (const char* before : {"<missing>", "[ViewDef]\r\nYHi = 80\r\n"}) {
        SCOPED_TRACE(before);
        if (std::string(before) != "<missing>")
            WriteText(m_folder.File("QViewDef.ini"), before);
        OnNextModal<CEngViewDlg>([](CEngViewDlg* dialog) {
            dialog->findChild<QLineEdit*>("11006")->setText("20");
            dialog->findChild<QPushButton*>("2")->click();
        });
        m_viewDef.ShowQWnd(2);
        EXPECT_EQ(IniText(), before);
        for (int language : {3, -1, 100}) {
            // A dialog opened by mistake would be rejected by the spy and named in the failure,
            // instead of blocking the test.
            const ModalSpy spy;
            m_viewDef.ShowQWnd(language);
            EXPECT_TRUE(spy.Seen().isEmpty()) << language;
        }
        EXPECT_EQ(IniText(), before);
    }
}

TEST_F(DisplayDefaultsLibrary, LanguageIndexChoosesTheDialog) {
    const struct {
        int language;
        const char* dialog;
    } cases[] = {{0, "CViewSetDlg"}, {1, "CEngViewDlg"}, {2, "CEngViewDlg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ModalSpy spy;
        m_viewDef.ShowQWnd(c.language);
        // Exactly one dialog per call, named by its class; index 2 shares the English dialog with
        // 1.
        EXPECT_EQ(spy.Seen(), QStringList{c.dialog});
    }
}

TEST_F(DisplayDefaultsLibrary, NullRecordsDoNothing) {
    m_viewDef.GetView(nullptr);
    m_viewDef.SetView(nullptr);
    EXPECT_EQ(IniText(), "<missing>");
}

TEST_F(DisplayDefaultsLibrary, SetViewThenGetViewReturnsTheRecord) {
    _tagViewDef written = Record();
    m_viewDef.SetView(&written);
    _tagViewDef read = Record();
    // The flag is neither written nor read, so 9 must survive. The 12.346 in fYLow proves that
    // values came from the file, since this record starts with 12.34567.
    read.bGridShown = 9;
    CQViewDef other;
    other = m_viewDef;
    other.GetView(&read);
    EXPECT_EQ(read.fYLow, 12.346f);
    EXPECT_EQ(read.fYHigh, 50.0f);
    EXPECT_EQ(read.nXMode, 1);
    EXPECT_EQ(read.clrBk, 0x445566u);
    EXPECT_EQ(read.bGridShown, 9);
}

}  // namespace
