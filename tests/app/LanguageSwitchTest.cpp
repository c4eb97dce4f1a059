// The language commands with real history views of a file, and what the toolkit takes from
// the interface language: its own dialog texts and the program's icons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "ToolkitLanguage.h"
#include "charts/CHCView.h"
#include "charts/RegisterHistoryView.h"
#include "datafile/CQFile.h"
#include "lang/LangText.h"
#include "lang/Resources.h"
#include "mkfixture/Fixture.h"
#include "platform/ProgramSettings.h"
#include "platform/qt/StoredText.h"

namespace {

constexpr uint32_t kLanguageEnglish = 52930;
constexpr uint32_t kShowAllCurves = 32840;
constexpr uint32_t kHideAllCurves = 32841;
constexpr const char* kCelsius = "\xA1\xE6";  // GBK degree Celsius

// A view with unsaved data whose save question is answered as told.
class UnsavedView : public QLabel, public CFrameView {
  public:
    bool OnCommand(uint32_t) override { return false; }
    bool OnUpdateCommand(uint32_t, CommandState&) override { return false; }
    bool QuerySaveOnClose() override { return mayClose; }
    // Starts as false, so the first attempt to close is refused until the test changes it.
    bool mayClose = false;
};

// Binary mode keeps the comparison byte for byte. A missing file reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// QIcon has no equality operator, so icons are compared by their pixels at one fixed size.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

// A program folder of its own with a native file whose units carry glyphs the English
// interface rewrites.
class LanguageSwitch : public testing::Test {
  protected:
    void SetUp() override {
        m_folder = m_dir.path().toStdString() + "/";
        SetProgramFolder(m_folder);
        SetInterfaceLanguage(0);
        ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/chinese.so"));
        mkfixture::NativeSpec spec;
        spec.channels = 2;
        spec.records = spec.capacity = 100;
        spec.channel = {mkfixture::DefaultChannel(0), mkfixture::DefaultChannel(1)};
        spec.channel[0].unit = kCelsius;
        // The literal is split because A is a hex digit and would otherwise be read as part of the
        // \xCC escape.
        spec.channel[1].unit =
            "\xA6\xCC"
            "A";  // micro ampere
        spec.labels.push_back({mkfixture::StartOf(spec), "mark"});
        m_path = m_folder + "units.plr";
        ASSERT_TRUE(mkfixture::WriteNativeFile(m_path, spec));
        // Taken before any view opens the file, so later comparisons catch every byte the program
        // changes.
        m_stored = ReadAll(m_path);
    }
    void TearDown() override {
        SetInterfaceLanguage(0);
        SetProgramFolder("");
    }

    QTemporaryDir m_dir;
    std::string m_folder;
    std::string m_path;
    std::string m_stored;
};

// Switching the language first asks the open views to close. One refusal must leave the window,
// the language in memory, Config.ini, the menu texts and the data file as they were; once the view
// agrees, the same command closes the frame and changes both the language in memory and the stored
// one. The inner block destroys the frame before the last comparison, so anything written while
// the views close is covered too.
TEST_F(LanguageSwitch, RefusedCloseKeepsLanguageSettingAndFileThenAnAcceptedOneSwitches) {
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.Create());
        RegisterHistoryView(frame);
        frame.show();
        frame.OpenFile(QString::fromStdString(m_path));
        auto* unsaved = new UnsavedView;
        auto* guarded = new CChildFrame(unsaved, true);
        frame.findChild<QMdiArea*>()->addSubWindow(guarded);
        guarded->show();
        // Read after the file has been opened, so that only what the language command itself
        // writes can make a difference.
        const std::string config = ReadAll(m_folder + "Config.ini");

        frame.Command(kLanguageEnglish)->trigger();  // the save question: Cancel

        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(GetInterfaceLanguage(), 0);
        EXPECT_EQ(ReadAll(m_folder + "Config.ini"), config);
        EXPECT_EQ(frame.menuBar()->actions().first()->text(), "文件(&F)");
        EXPECT_TRUE(frame.Command(52929)->isChecked());
        EXPECT_EQ(ReadAll(m_path), m_stored);

        unsaved->mayClose = true;
        frame.Command(kLanguageEnglish)->trigger();
        EXPECT_FALSE(frame.isVisible());
        // The first check reads the language in memory, the second the value written to
        // Config.ini.
        EXPECT_EQ(GetInterfaceLanguage(), 1);
        EXPECT_EQ(ReadLanguageSetting(), 1);
    }
    EXPECT_EQ(ReadAll(m_path), m_stored) << "the views closed in the new language";
}

// Every header write of the English interface stores the units as they came.
TEST_F(LanguageSwitch, EnglishShowAndHideAllLeaveTheFileAsStored) {
    SetInterfaceLanguage(1);
    ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/english.so"));
    {
        auto view = CHCView::OpenFile(QString::fromStdString(m_path));
        ASSERT_TRUE(view);
        view->show();
        // The stored bytes A1 E6 are shown as 'C in English. This proves that the rewriting is
        // active; without it the unchanged file at the end would show nothing.
        EXPECT_EQ(view->GetFile()->GetUnitText(0), "'C");
        EXPECT_EQ(UnitToQString(view->GetFile()->GetUnitText(1)),
                  QString::fromUtf8(" \u00B5A"));  // the Western micro sign
        // Hiding comes first and showing last, so the curves end up visible again and the whole
        // file can be compared with its stored bytes. The block closes the view before that
        // comparison.
        EXPECT_TRUE(view->OnCommand(kHideAllCurves));
        EXPECT_TRUE(view->OnCommand(kShowAllCurves));
    }
    EXPECT_EQ(ReadAll(m_path), m_stored);

    // The same file is opened again under language 0: identical bytes now give the Greek mu
    // U+03BC, where English gave U+00B5 with a space before it.
    SetInterfaceLanguage(0);
    CQFile file;
    ASSERT_TRUE(file.Open(m_path));
    EXPECT_EQ(UnitToQString(file.GetUnitText(0)), QString::fromUtf8("℃"));
    EXPECT_EQ(UnitToQString(file.GetUnitText(1)), QString::fromUtf8("\u03BCA"));  // GBK's mu
}

TEST(ToolkitLanguage, ChineseDialogButtonsAndTheLanguageLibrarysIcons) {
    ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/chinese.so"));
    // The library is loaded first because the application icon checked below comes from it. The
    // message box is created afterwards, so its buttons are made with the Chinese texts already in
    // place.
    ApplyLanguageToToolkit(0);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));

    // The program, history, real-time, list and live-chart frames each show their own icon
    // from the library.
    const QImage program = IconImage(ResIcon(128));
    const QImage history = IconImage(ResIcon(133));
    const QImage realtime = IconImage(ResIcon(135));
    const QImage list = IconImage(ResIcon(154));
    const QImage liveChart = IconImage(ResIcon(155));
    // Null images compare equal, so without this check a missing icon could pass the equality
    // tests below.
    for (const QImage* image : {&program, &history, &realtime, &list, &liveChart})
        EXPECT_FALSE(image->isNull());
    EXPECT_NE(program, history);
    EXPECT_NE(history, realtime);
    EXPECT_NE(list, history);
    EXPECT_NE(list, liveChart);
    EXPECT_EQ(IconImage(QApplication::windowIcon()), program);
    // With no icon argument a child frame shows icon 133; the third argument, 135 in the next
    // line, selects another.
    CChildFrame historyFrame(new QLabel);
    CChildFrame realtimeFrame(new QLabel, true, 135);
    EXPECT_EQ(IconImage(historyFrame.windowIcon()), history);
    EXPECT_EQ(IconImage(realtimeFrame.windowIcon()), realtime);
    // An id the library doesn't have gives a null icon.
    EXPECT_TRUE(ResIcon(999).isNull());
}

}  // namespace
