// Segmented files opened through the main frame into the history trend view, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "CMainFrame.h"
#include "ModalWatcher.h"
#include "SegTestSupport.h"
#include "charts/CHCView.h"
#include "charts/RegisterHistoryView.h"
#include "lang/Resources.h"

namespace {

// Opens segmented files through the main frame, as a user would, and checks the window, the status
// bar, the file on disk and the error messages. The environment creates one offscreen Qt
// application and loads the Chinese texts before the first test, since widgets cannot exist
// without an application. The tests create the frame, register the history view with it and only
// then open files. The loaded language is shared by the whole program, so the test that changes it
// puts Chinese back.
class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "segmented_view_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = new QApplication(argc, argv);
        LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    }

  private:
    QApplication* m_app = nullptr;
};

// Registered while globals are set up, before the tests run, so SetUp comes ahead of the first
// fixture. GoogleTest owns the object and deletes it.
testing::Environment* const g_qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

class SegmentedViewTest : public ::testing::Test {
  protected:
    QStringList Panes() const {
        QStringList texts;
        for (QLabel* label : m_frame.statusBar()->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    TempFolder m_folder;
    ProgramGuard m_program{m_folder};
    TimeZoneGuard m_zone{"UTC"};
    // Declared last, so the frame is built after the folder, settings and zone are in place and
    // destroyed before they go.
    CMainFrame m_frame;
};

TEST_F(SegmentedViewTest, RdzFileOpensInTheHistoryViewAndGainsItsSegments) {
    const std::string path = m_folder.File("line 2.rdz");
    const SegmentedFixture file =
        SegmentedFixture::Sample(mkfixture::DemoSample(360, 10, 1700000000, 2, false));
    ASSERT_TRUE(file.Write(path));
    ASSERT_TRUE(m_frame.Create());
    RegisterHistoryView(m_frame);
    const QString name = QString::fromStdString(path);
    m_frame.OpenFile(name);

    auto* area = m_frame.findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* child = area->subWindowList().first();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("历史趋势曲线 [") + name + "]");
    auto* view = qobject_cast<CHCView*>(child->widget());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetFile(), nullptr);
    EXPECT_EQ(view->GetFile()->GetChannelCount(), 4);
    EXPECT_EQ(view->GetFile()->GetStartTime(), 1700000000);
    EXPECT_TRUE(Panes().contains(QStringLiteral("设备名称：K77 Pasteuriser")))
        << Panes().join("|").toStdString();
    EXPECT_TRUE(Panes().contains(QStringLiteral("通道数目：4")));
    // Opening alone makes the file grow: the sample lacks both segments, and they are added on
    // disk, 76 + 5176 = 5252 bytes.
    EXPECT_EQ(ReadBytes(path).size(), file.GetBytes().size() + 76 + 5176)
        << "display settings and channel table added";
}

TEST_F(SegmentedViewTest, RefusedRdzFilesOpenNothingAndSayWhyWithTheirPaths) {
    SegmentedSample wrongType;
    // One character short of the type the factory knows, so no adapter exists for it.
    wrongType.configType = "K77U3";
    // The extension in capitals must still lead to the segmented reader, whose message is expected
    // below.
    const std::string refused = m_folder.File("type.RDZ");
    ASSERT_TRUE(SegmentedFixture::Sample(wrongType).Write(refused));
    const std::string damaged = m_folder.File("crc.rdz");
    WriteBytes(damaged, SegmentedFixture::WithCrcByteOff(
                            SegmentedFixture::Sample(SegmentedSample{}).GetBytes(), 0));
    ASSERT_TRUE(m_frame.Create());
    RegisterHistoryView(m_frame);
    struct Case {
        const char* language;
        std::string path;
        std::string message;  // after the path
    };
    const Case cases[] = {
        {"chinese", refused, "：无法打开\n组态类型\"K77U3C\"未知"},
        {"chinese", damaged, "：无法打开\n第0字节处的数据段头校验和错误"},
        {"chinese", m_folder.File("missing.rdz"), "：无法打开\n文件不存在"},
        {"english", damaged, ": cannot be opened\nThe segment header at byte 0 fails its checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Loaded anew in each pass, so the same damaged file is reported first in Chinese and then
        // in English.
        ASSERT_TRUE(
            LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/" + std::string(c.language) + ".so"));
        MessageSeen seen;
        // The message box is modal and holds up OpenFile until it is closed, so the watcher has to
        // be ready before the call.
        ExpectMessageBox(seen);
        m_frame.OpenFile(QString::fromStdString(c.path));
        EXPECT_EQ(seen.text.toStdString(), c.path + c.message);
    }
    LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    // None of the refused files may leave an empty window behind.
    EXPECT_TRUE(m_frame.findChild<QMdiArea*>()->subWindowList().isEmpty());
}

}  // namespace
