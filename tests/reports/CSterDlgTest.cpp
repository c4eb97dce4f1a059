// The sterilisation parameter dialog offscreen: what it shows, what OK stores and refuses.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ModalWatcher.h"
#include "TempFolder.h"
#include "platform/ProgramSettings.h"
#include "reports/CSterDlg.h"

namespace {

// Each test drives a real modal dialog from inside: a callback handed to OnNextModal before exec()
// reads or edits the child widgets, then clicks a button so that exec() can return. Widgets are
// found by numeric object names, "1" being OK and "2" Cancel, and a name that finds nothing gives
// a null pointer that the helpers would dereference. googletest builds a new fixture for each
// test, so no test shares its folder object with another.
struct SterDlgFixture : testing::Test {
    QString Text(CSterDlg* d, const char* id) { return d->findChild<QLineEdit*>(id)->text(); }
    void Set(CSterDlg* d, const char* id, const QString& text) {
        d->findChild<QLineEdit*>(id)->setText(text);
    }
    QComboBox* Channels(CSterDlg* d) { return d->findChild<QComboBox*>("1141"); }
    void Click(CSterDlg* d, const char* id) { d->findChild<QPushButton*>(id)->click(); }
    std::string Ini() const { return GetConfigIniPath(); }

    TempProgramFolder folder;
};

TEST_F(SterDlgFixture, WithoutStoredParametersShowsTheDefaults) {
    CSterDlg dialog;
    dialog.SetChannelCount(8);
    QStringList shown;
    // currentIndex() gives -1 for an empty selection, so -2 can only mean that the callback never
    // ran.
    int index = -2;
    OnNextModal<CSterDlg>([&](CSterDlg* d) {
        index = Channels(d)->currentIndex();
        shown << Channels(d)->currentText() << Text(d, "1142") << Text(d, "1143") << Text(d, "1144")
              << Text(d, "1022") << Text(d, "1146");
        Click(d, "2");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(shown, (QStringList{"通道1", "0", "1", "0", "0", "30"}));
    // Showing the defaults and cancelling must not create the ini file.
    EXPECT_EQ(ReadText(Ini()), "<missing>");
}

TEST_F(SterDlgFixture, OffersEveryChannelUpTo64) {
    for (int count : {41, 64}) {
        CSterDlg dialog;
        dialog.SetChannelCount(count);
        int offered = 0;
        OnNextModal<CSterDlg>([&](CSterDlg* d) {
            offered = Channels(d)->count();
            Click(d, "2");
        });
        dialog.exec();
        EXPECT_EQ(offered, count);
    }
}

TEST_F(SterDlgFixture, OkStoresTheValuesInOrderWithTwoDecimals) {
    CSterDlg dialog;
    dialog.SetChannelCount(4);
    OnNextModal<CSterDlg>([&](CSterDlg* d) {
        // The index counts from zero and is stored as it stands, so the third channel gives
        // TChnl=2.
        Channels(d)->setCurrentIndex(2);
        Set(d, "1142", "121");
        Set(d, "1143", "10");
        Set(d, "1144", "100");
        Set(d, "1146", "60");
        Click(d, "1");
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    // Comparing the whole text pins key order and format as well as values. Field 1022 was never
    // typed into, so its default 0 comes out as fLL=0.00.
    EXPECT_EQ(ReadText(Ini()),
              "[SterParam]\nTChnl=2\nfTd=121.00\nfZ=10.00\nfTrip=100.00\nfLL=0.00\nfHH=60.00\n");
    EXPECT_EQ(dialog.Params().channel, 2);
    EXPECT_FLOAT_EQ(dialog.Params().td, 121.0f);
}

// No channel to take, a field that is no number, or a Z that gives no finite lethality: a
// message under the program's caption says what is wrong, and the dialog stays.
TEST_F(SterDlgFixture, OkIsRefusedWithoutAChannelANumberOrWithZAtZero) {
    // The stored Z of 0 holds for all three cases, so the expected messages also fix the order of
    // the checks: channel first, then Td as a number, then Z.
    WriteText(Ini(), "[SterParam]\nTChnl=0\nfZ=0\n");
    const std::vector<uint8_t> before = ReadBytes(Ini());
    struct {
        int channels;
        const char* field;  // typed into before OK, when set
        QString text;
        QString refused;
    } const cases[] = {
        {0, nullptr, "", QStringLiteral("请选择温度通道！")},
        {4, nullptr, "", QStringLiteral("调整常数(Z)须大于0！")},
        {4, "1142", "12x", QStringLiteral("设计温度(Td)须为一个数字！")},
    };
    for (const auto& c : cases) {
        CSterDlg dialog;
        dialog.SetChannelCount(c.channels);
        MessageSeen seen;
        bool stillOpen = false;
        OnNextModal<CSterDlg>([&](CSterDlg* d) {
            if (c.field)
                Set(d, c.field, c.text);
            // Must be armed before the OK click, because a modal message box holds up click()
            // until it is closed.
            ExpectMessageBox(seen);
            Click(d, "1");
            // Read between the refusal and Cancel, since Cancel hides the dialog either way.
            stillOpen = d->isVisible();
            Click(d, "2");
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(seen.text, c.refused);
        EXPECT_EQ(seen.caption, QStringLiteral("提示..."));
        EXPECT_EQ(ReadBytes(Ini()), before) << "Cancel leaves the file as it was";
    }
}

}  // namespace
