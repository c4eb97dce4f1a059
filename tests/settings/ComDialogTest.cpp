/*
 * Drives the Chinese and English serial settings dialogs through their real controls, then the
 * library object that shows them and keeps the record in QCom.ini. In the first group a wrapper
 * owns both the record and the dialog; a test sets controls, presses OK and reads the record back.
 * In the second group the dialog runs inside ShowQWnd, so its answer has to be registered before
 * that call, and the result is read through GetComm or from the file itself.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <memory>

#include "ModalWatcher.h"
#include "TempFolder.h"
#include "settings/CComSetDlg.h"
#include "settings/CEngCom.h"
#include "settings/CQCom.h"
#include "settings/ComSettings.h"

namespace {

enum class Language { Chinese, English };

_tagComParam Record(const char* port, int baudrate, int interval, int parity) {
    _tagComParam param = DefaultComParam();
    // Clears the default name completely, because records are later compared byte for byte and a
    // shorter name would leave old bytes behind its NUL.
    std::memset(param.szPort, 0, sizeof param.szPort);
    std::strcpy(param.szPort, port);
    param.nAddress = 12;
    param.nBaudrate = baudrate;
    param.nInterval = interval;
    param.nParity = parity;
    // Differs from the default of 2, so a test can tell that OK left this field alone.
    param.nReadErrorTimes = 7;
    return param;
}

// Clicks OK of a dialog that must take its choices and close. A message box that shows up
// instead is closed at once and fails the test, and so does a dialog left open, which is then
// closed so that nothing waits on it.
void ClickOkTaken(QDialog* dialog) {
    // Has to exist before the click, because a message box would hold up click() until something
    // closes it.
    const ModalSpy spy;
    dialog->findChild<QPushButton*>("1")->click();
    EXPECT_TRUE(spy.Seen().isEmpty())
        << "a message box instead: " << spy.Seen().join(", ").toStdString();
    EXPECT_FALSE(dialog->isVisible()) << "the dialog stays open";
    if (dialog->isVisible())
        dialog->reject();
}

// One open serial settings dialog on a record of the test's own.
class ComDialog {
  public:
    // The record is copied and the dialog works on the copy, so the caller's record never changes.
    // The window is shown and not run modally, which lets the test go on and use the controls.
    ComDialog(Language language, const _tagComParam& param) : m_param(param) {
        if (language == Language::Chinese)
            m_dialog = std::make_unique<CComSetDlg>(&m_param);
        else
            m_dialog = std::make_unique<CEngCom>(&m_param);
        m_dialog->show();
    }

    QLineEdit* Address() { return Find<QLineEdit>("10000"); }
    QComboBox* Port() { return Find<QComboBox>("10001"); }
    QComboBox* Baudrate() { return Find<QComboBox>("10002"); }
    QComboBox* Interval() { return Find<QComboBox>("10003"); }
    QComboBox* Parity() { return Find<QComboBox>("10004"); }
    void Ok() { Find<QPushButton>("1")->click(); }
    // OK on choices the dialog must take: a message box instead is closed at once and fails
    // the test, rather than leaving it waiting on the box.
    void OkTaken() { ClickOkTaken(m_dialog.get()); }
    void Cancel() { Find<QPushButton>("2")->click(); }
    // Both conditions are needed: a closed dialog may have been cancelled, and one that refused
    // its input is still open.
    bool Accepted() const {
        return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted;
    }
    bool Open() const { return m_dialog->isVisible(); }
    const _tagComParam& Param() const { return m_param; }

  private:
    template <typename Widget>
    Widget* Find(const char* id) {
        // Looks up by object name and widget type together, so a control that changes its class
        // fails here as well. The names are numbers held as text, with 1 for OK and 2 for Cancel.
        auto* widget = m_dialog->findChild<Widget*>(id);
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    // Declared before the dialog, which points to it, so that it is destroyed after the dialog.
    _tagComParam m_param;
    std::unique_ptr<CComParamDlg> m_dialog;
};

TEST(ComDialogs, ShowTheRecordInTheirControls) {
    const struct {
        const char* why;
        Language language;
        _tagComParam param;
        int portItem;
        const char* portText;
        int baudItem, intervalItem;
        const char* intervalText;
        int parityItem;
    } cases[] = {
        {"listed values", Language::Chinese, Record("COM3", 19200, 60, 2), 2, "COM3", 4, -1, "60",
         2},
        {"listed values", Language::English, Record("COM3", 19200, 60, 2), 2, "COM3", 4, 6, "60",
         2},
        {"unlisted values", Language::Chinese, Record("COM10", 115200, 3, 5), -1, "COM10", -1, -1,
         "3", -1},
        {"unlisted values", Language::English, Record("COM10", 115200, 3, 5), -1, "COM10", -1, -1,
         "", -1},
        {"a port name in another case", Language::English, Record("com2", 1200, 1, 0), 1, "COM2", 0,
         0, "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE(c.language == Language::Chinese ? "Chinese" : "English");
        ComDialog dialog(c.language, c.param);
        // Record always sets station 12, whatever the case.
        EXPECT_EQ(dialog.Address()->text(), "12");
        EXPECT_EQ(dialog.Port()->currentIndex(), c.portItem);
        EXPECT_EQ(dialog.Port()->currentText(), c.portText);
        EXPECT_EQ(dialog.Baudrate()->currentIndex(), c.baudItem);
        // The languages differ here. The Chinese interval box is editable and shows the stored
        // number as text with no item selected, so 60 gives index -1; the English one can only
        // select, so 60 gives item 6 and an unlisted 3 leaves it blank.
        EXPECT_EQ(dialog.Interval()->currentIndex(), c.intervalItem);
        EXPECT_EQ(dialog.Interval()->currentText(), c.intervalText);
        EXPECT_EQ(dialog.Parity()->currentIndex(), c.parityItem);
    }
}

// The order matters as much as the texts, because a choice is stored by its index: baud item 3
// means 9600, and parity item 1 is stored as 1.
TEST(ComDialogs, ListTheirItemsInOrderWithTheirTexts) {
    ComDialog chinese(Language::Chinese, DefaultComParam());
    ComDialog english(Language::English, DefaultComParam());
    const auto items = [](QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(chinese.Port()), QStringList({"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(items(english.Baudrate()),
              QStringList({"1200", "2400", "4800", "9600", "19200", "38400", "57600"}));
    EXPECT_EQ(items(chinese.Interval()),
              QStringList({"1", "2", "5", "10", "15", "30", "60", "120", "240"}));
    EXPECT_EQ(items(chinese.Parity()), QStringList({"无校验", "奇校验", "偶校验"}));
    EXPECT_EQ(items(english.Parity()), QStringList({"None", "Odd", "Even", ""}));
    EXPECT_TRUE(chinese.Port()->isEditable());
    EXPECT_TRUE(chinese.Interval()->isEditable());
    EXPECT_FALSE(english.Interval()->isEditable());
    EXPECT_FALSE(english.Baudrate()->isEditable());
}

TEST(ComDialogs, OkStoresTheChoices) {
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(language == Language::Chinese ? "Chinese" : "English");
        ComDialog dialog(language, Record("COM1", 9600, 1, 0));
        // Blanks around the number are allowed, so this is stored as 21.
        dialog.Address()->setText(" 21 ");
        dialog.Port()->setCurrentIndex(3);
        dialog.Baudrate()->setCurrentIndex(0);
        // Item 6 is 60 in both lists; in the Chinese box selecting it also puts 60 into the edit
        // text.
        dialog.Interval()->setCurrentIndex(6);
        dialog.Parity()->setCurrentIndex(1);
        dialog.OkTaken();
        ASSERT_TRUE(dialog.Accepted());
        EXPECT_EQ(dialog.Param().nAddress, 21);
        EXPECT_STREQ(dialog.Param().szPort, "COM4");
        EXPECT_EQ(dialog.Param().nBaudrate, 1200);
        EXPECT_EQ(dialog.Param().nInterval, 60);
        EXPECT_EQ(dialog.Param().nParity, 1);
        // OK must carry over the fields the user did not choose; 7 comes from Record.
        EXPECT_EQ(dialog.Param().nReadErrorTimes, 7);
    }
}

TEST(ComDialogs, TypedValuesAreTakenAsTheyStandWithinTheirLimits) {
    ComDialog dialog(Language::Chinese, Record("COM1", 9600, 1, 0));
    dialog.Address()->setText("255");
    // Longer than the five characters a port name keeps, so COM12 is stored without a prompt.
    dialog.Port()->setEditText("COM123456");
    // Not a listed interval, yet the editable box takes it as it is.
    dialog.Interval()->setEditText("3");
    dialog.OkTaken();
    ASSERT_TRUE(dialog.Accepted());
    EXPECT_EQ(dialog.Param().nAddress, 255) << "the highest station";
    EXPECT_STREQ(dialog.Param().szPort, "COM12");
    EXPECT_EQ(dialog.Param().nInterval, 3);
}

TEST(ComDialogs, UnlistedStoredValuesSurviveOk) {
    // Interval 3 (typed in the Chinese dialog), an unlisted baud rate and parity.
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(language == Language::Chinese ? "Chinese" : "English");
        ComDialog dialog(language, Record("COM10", 115200, 3, 5));
        // OK without touching a control. Baud rate and parity have no item selected, and neither
        // has the English interval, so the record keeps its old values; the Chinese interval is
        // read back from the text 3. COM10 has exactly five characters and so is not cut.
        dialog.OkTaken();
        ASSERT_TRUE(dialog.Accepted());
        EXPECT_STREQ(dialog.Param().szPort, "COM10");
        EXPECT_EQ(dialog.Param().nBaudrate, 115200);
        EXPECT_EQ(dialog.Param().nInterval, 3);
        EXPECT_EQ(dialog.Param().nParity, 5);
    }
}

TEST(ComDialogs, RefusedChoicesKeepThePreviousValues) {
    ComDialog english(Language::English, Record("COM1", 9600, 5, 2));
    english.Parity()->setCurrentIndex(3);  // the empty fourth item
    english.OkTaken();
    ASSERT_TRUE(english.Accepted());
    EXPECT_EQ(english.Param().nParity, 2);

    ComDialog chinese(Language::Chinese, Record("COM1", 9600, 5, 2));
    // An integer, so it passes the text check, but not a usable interval. The old 5 stays and no
    // prompt appears, since OkTaken fails on a message box.
    chinese.Interval()->setEditText("0");
    chinese.OkTaken();
    ASSERT_TRUE(chinese.Accepted());
    EXPECT_EQ(chinese.Param().nInterval, 5);
}

// Text that is not an integer, and an address outside the stations a frame can carry (its
// low byte alone would reach the line: 264 at station 8), keep the dialog open with a prompt.
// A text that is not an integer gets the standard prompt under the program's name; an address
// out of range gets the dialog's own message caption, as its other boxes do.
TEST(ComDialogs, RefusedTextOrAddressKeepsTheDialogOpen) {
    // The standard prompt uses this name as its caption, so it is read at run time and not written
    // into the cases.
    const QString program = QGuiApplication::applicationDisplayName();
    const struct {
        const char* why;
        Language language;
        const char* address;
        const char* interval;
        const char* prompt;
        const char* caption;  // nullptr: the program's name
    } cases[] = {
        {"address", Language::Chinese, "12x", "1", "请输入一个整数。", nullptr},
        {"address", Language::English, "", nullptr, "Please enter an integer.", nullptr},
        {"interval", Language::Chinese, "12", "1.5", "请输入一个整数。", nullptr},
        {"address beyond a byte", Language::Chinese, "300", "1",
         "请输入一个在 1 和 255 之间的整数。", "提示..."},
        {"address whose low byte is a station", Language::English, "264", nullptr,
         "Please enter an integer between 1 and 255.", "Information..."},
        {"negative address", Language::English, "-5", nullptr,
         "Please enter an integer between 1 and 255.", "Information..."},
        {"address 0", Language::Chinese, "0", "1", "请输入一个在 1 和 255 之间的整数。", "提示..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ComDialog dialog(c.language, Record("COM1", 9600, 1, 0));
        dialog.Address()->setText(c.address);
        // The English cases leave this null because their interval box is not editable.
        if (c.interval)
            dialog.Interval()->setEditText(c.interval);
        MessageSeen prompt;
        // Has to be set up before OK is pressed: the box opens inside Ok(), which returns only
        // once it is closed.
        ExpectMessageBox(prompt);
        dialog.Ok();
        EXPECT_EQ(prompt.text.toStdString(), c.prompt);
        EXPECT_EQ(prompt.caption.toStdString(), c.caption ? c.caption : program.toStdString());
        EXPECT_TRUE(dialog.Open());
        // A refusal must leave the record at station 12 and the typed text in place, so the user
        // can correct it.
        EXPECT_EQ(dialog.Param().nAddress, 12);
        EXPECT_EQ(dialog.Address()->text(), c.address);
    }
}

TEST(ComDialogs, CarryTheirCaptions) {
    ComDialog chinese(Language::Chinese, DefaultComParam());
    ComDialog english(Language::English, DefaultComParam());
    const QWidget* chineseWindow = chinese.Address()->window();
    const QWidget* englishWindow = english.Address()->window();
    EXPECT_EQ(chineseWindow->windowTitle(), "串口参数设置");
    EXPECT_EQ(englishWindow->windowTitle(), "Comm Settting");
}

// CQCom over a program folder of the test's own.
class SerialSettingsLibrary : public ::testing::Test {
  protected:
    // Gives the text <missing> when there is no file, which the tests use to show that nothing was
    // saved.
    std::string IniText() { return ReadText(m_folder.File("QCom.ini")); }
    // Declared before the library object, so the program folder is already set when that object is
    // built and outlives it.
    TempProgramFolder m_folder;
    CQCom m_com;
};

TEST_F(SerialSettingsLibrary, OkInTheDialogSavesTheRecord) {
    // The handler runs while ShowQWnd is showing the dialog; without it the call would wait for a
    // user.
    OnNextModal<CComSetDlg>([](CComSetDlg* dialog) {
        dialog->findChild<QLineEdit*>("10000")->setText("33");
        dialog->findChild<QComboBox*>("10003")->setEditText("60");
        ClickOkTaken(dialog);
    });
    m_com.ShowQWnd(0);
    _tagComParam param{};
    m_com.GetComm(&param);
    EXPECT_EQ(param.nAddress, 33);
    EXPECT_EQ(param.nInterval, 60);
    // There was no file, so the port and the error count that follow are the defaults, saved
    // together with the two edited values.
    EXPECT_STREQ(param.szPort, "COM1");
    EXPECT_EQ(param.nReadErrorTimes, 2);
}

TEST_F(SerialSettingsLibrary, CancelLeavesTheFileAsItWas) {
    // The round without a file has to come first, as the second one leaves a file behind. Its odd
    // spacing, CRLF ends and note would not survive a rewrite, so even saving unchanged values
    // would show.
    for (const char* before : {"<missing>", "[ComSet]\r\n Address = 5 \r\n; note\r\n"}) {
        SCOPED_TRACE(before);
        if (std::string(before) != "<missing>")
            WriteText(m_folder.File("QCom.ini"), before);
        OnNextModal<CEngCom>([](CEngCom* dialog) {
            dialog->findChild<QLineEdit*>("10000")->setText("99");
            dialog->findChild<QPushButton*>("2")->click();
        });
        m_com.ShowQWnd(1);
        EXPECT_EQ(IniText(), before);
    }
}

// Only 0 gives the Chinese dialog; any other index tried here, -1 included, falls back to the
// English one.
TEST_F(SerialSettingsLibrary, LanguageIndexChoosesTheDialog) {
    const struct {
        int language;
        const char* dialog;
    } cases[] = {
        {0, "CComSetDlg"}, {1, "CEngCom"}, {2, "CEngCom"}, {3, "CEngCom"}, {-1, "CEngCom"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A new spy for each index, so the list holds just the one dialog of this round. The spy
        // also closes it, which lets ShowQWnd return.
        const ModalSpy spy;
        m_com.ShowQWnd(c.language);
        EXPECT_EQ(spy.Seen(), QStringList{c.dialog});
    }
    // None of the dialogs was confirmed, so no file may have appeared.
    EXPECT_EQ(IniText(), "<missing>");
}

TEST_F(SerialSettingsLibrary, NullRecordsDoNothing) {
    m_com.GetComm(nullptr);
    m_com.SetComm(nullptr);
    EXPECT_EQ(IniText(), "<missing>");
}

TEST_F(SerialSettingsLibrary, SetCommThenGetCommReturnsTheRecord) {
    _tagComParam written = Record("COM4", 38400, 15, 1);
    m_com.SetComm(&written);
    _tagComParam read;
    // A pattern instead of zeros, so a field that GetComm leaves out cannot pass as a stored 0.
    std::memset(&read, 0x5A, sizeof read);
    // The record is read through a second object, a copy of the one that saved it.
    CQCom other(m_com);
    other.GetComm(&read);
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
}

}  // namespace
