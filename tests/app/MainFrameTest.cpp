/*
 * Runs a real CMainFrame on Qt's offscreen platform and checks what the user would see of it:
 * menus, status panes, child windows, dialogs and the settings left on disk. The fixture gives a
 * test its own temporary program folder, the Chinese language library and two fake file loaders
 * that note their calls in m_loaded. Tests act through OpenFile, triggered commands or events sent
 * to the frame, then read the widgets back. Modal dialogs block their caller, so the code that
 * answers one has to be queued before the call that opens it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CTitleKeeper.h"
#include "ModalWatcher.h"
#include "lang/Resources.h"
#include "platform/Profile.h"
#include "platform/ProgramSettings.h"
#include "platform/WriterLock.h"

namespace fs = std::filesystem;

namespace {

// A view that handles one command and answers the close question as told.
class FakeView : public QLabel, public CFrameView {
  public:
    // The id is compared first, so other commands leave the counter alone. The increment comes
    // before the comparison, which makes the result true from the first handled call on.
    bool OnCommand(uint32_t id) override { return id == 32773 && ++commands > 0; }
    // Enables whatever id it is asked about, but claims only 32773 through the return value.
    bool OnUpdateCommand(uint32_t id, CommandState& state) override {
        state.enabled = true;
        return id == 32773;
    }
    // Counts the questions so that a test can tell a refusal from not having been asked. The
    // answer starts as no, so a guarded frame stays open until the test sets mayClose.
    bool QuerySaveOnClose() override {
        ++questions;
        return mayClose;
    }
    int commands = 0;
    int questions = 0;
    bool mayClose = false;
};

// Builds a fresh frame over an empty program folder per test, so that settings, opened files and
// the language of one test do not reach the next. The QApplication is the exception: it is shared
// by the whole suite.
class MainFrame : public testing::Test {
  protected:
    // QApplication keeps references to argc and argv for as long as it lives, hence the statics. A
    // process may hold just one application object, so an existing one is reused.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "app_frame_test";
        static char* argv[] = {name, nullptr};
        // Must come before the QApplication is constructed, because Qt picks its platform plugin
        // there. The last argument replaces a value already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);  // also when run outside ctest
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }

    // The order counts: the folder, the language and its library are in place before the frame is
    // created, and the loaders before a test opens a file. A failed ASSERT here keeps the test
    // body from running, while TearDown still runs.
    void SetUp() override {
        char pattern[] = "/tmp/tavlo-frame-XXXXXX";
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        SetProgramFolder(m_folder);
        SetInterfaceLanguage(0);
        ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/chinese.so"));
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->Create());
        // Hands out a plain label as the view. The note in m_loaded is the loader's name, a space
        // and the path exactly as the frame passed it, which is what later comparisons rely on.
        m_frame->SetFileLoader(FileKind::Native, [this](const QString& path, QString*) {
            m_loaded.push_back("native " + path.toStdString());
            return std::make_unique<QLabel>(path);
        });
        m_frame->SetFileLoader(FileKind::Cumulative, [this](const QString& path, QString*) {
            m_loaded.push_back("cumulative " + path.toStdString());
            return std::unique_ptr<QWidget>();  // a file that does not load
        });
        m_frame->show();
    }

    // The frame goes first, while its program folder still exists and is still set; only then is
    // the setting emptied and the folder deleted.
    void TearDown() override {
        m_frame.reset();
        SetProgramFolder("");
        fs::remove_all(m_folder);
    }

    // Leaves only the owner's read bit, so a write bit found later was added by the code under
    // test. The stream is a temporary that closes at the end of its statement, before the
    // permissions change.
    std::string ReadOnlyFile(const std::string& name) {
        std::string path = m_folder + "/" + name;
        std::ofstream(path) << "data";
        fs::permissions(path, fs::perms::owner_read);
        return path;
    }
    // Reads the permission bit instead of trying to open the file, since opening would succeed for
    // root whatever the bit says.
    static bool Writable(const std::string& path) {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
    // Gives an empty string as long as no file has been recorded in the test folder's Config.ini.
    std::string LastDir() const {
        return ReadProfileString("FileSetting", "LastDir", "", m_folder + "/Config.ini");
    }
    // Creation order does not change with activation, so front() is the oldest open window and
    // back() the newest, whichever is active.
    QList<QMdiSubWindow*> Frames() const {
        return m_frame->findChild<QMdiArea*>()->subWindowList(QMdiArea::CreationOrder);
    }
    // Puts a view into the window area without going through OpenFile, so no loader is asked. The
    // explicit activation makes the new child the frame in front when this returns.
    CChildFrame* AddChild(FakeView* view, bool closeGuard) {
        auto* child = new CChildFrame(view, closeGuard);
        m_frame->findChild<QMdiArea*>()->addSubWindow(child);
        child->show();
        m_frame->findChild<QMdiArea*>()->setActiveSubWindow(child);
        return child;
    }

    // Has no trailing slash; paths below it are joined with an explicit "/".
    std::string m_folder;
    std::unique_ptr<CMainFrame> m_frame;
    // One entry per loader call in call order, including the call for a file that does not load.
    std::vector<std::string> m_loaded;
};

TEST_F(MainFrame, MenuAcceleratorsAndStatusPanesComeFromTheLanguageLibrary) {
    QStringList menus;
    for (QAction* menu : m_frame->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"文件(&F)", "编辑(&E)", "查看(&V)", "操作(&O)", "显示(&D)",
                                  "设置(&S)", "工具(&T)", "语言(&L)", "窗口(&W)", "帮助(&H)"}));
    EXPECT_EQ(m_frame->Command(57601)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(m_frame->Command(32845)->shortcut(), QKeySequence("Ctrl+Left"));
    EXPECT_EQ(m_frame->Command(32920)->shortcut(), QKeySequence("F3"));
    EXPECT_EQ(m_frame->Command(57601)->toolTip(), "打开");

    QStringList texts;
    QList<int> widths;
    // The labels are found in the order they were added to the status bar, so index 0 is the
    // prompt pane and 1 to 5 are the data panes. Other tests index the list the same way.
    for (QLabel* pane : m_frame->statusBar()->findChildren<QLabel*>()) {
        texts << pane->text();
        widths << pane->width();
    }
    EXPECT_EQ(texts, (QStringList{"就绪", "设备名称：", "通道数目：", "记录时段：", "记录间隔：",
                                  "总时间:"}));
    EXPECT_EQ(widths, (QList<int>{160, 300, 100, 320, 100, 1000}));
    m_frame->SetStatusText(3, "记录时段：x");
    EXPECT_EQ(m_frame->statusBar()->findChildren<QLabel*>()[3]->text(), "记录时段：x");
}

TEST_F(MainFrame, StatusPanesGrowToFitTheirTextsInTheFontInUse) {
    QFont large = m_frame->font();
    // Doubling the font makes the period text need more than the pane's usual 320 pixels, so the
    // pane has to grow.
    large.setPointSize(large.pointSize() * 2);
    m_frame->setFont(large);
    const QString period = QStringLiteral("记录时段：2023-11-14 22:13:20 => 2023-11-15 22:13:20");
    m_frame->SetStatusText(3, period);
    QLabel* pane = m_frame->statusBar()->findChildren<QLabel*>()[3];
    // The contents rectangle leaves out frame and margins, so this measures the room the text
    // really gets, not the width of the widget.
    EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(period));
    m_frame->SetStatusText(3, QStringLiteral("记录时段："));
    EXPECT_EQ(pane->width(), 320) << "a short text keeps the pane's own width";

    // In a window narrower than the panes the last ones are cut off; none is squeezed over
    // its neighbour.
    m_frame->SetStatusText(3, period);
    // The panes' own widths add up to 1980 pixels (160 + 300 + 100 + 320 + 100 + 1000), so a
    // window of 1000 cannot hold them. The events must run before the new geometry is read.
    m_frame->resize(1000, 800);
    QApplication::processEvents();
    const QList<QLabel*> panes = m_frame->statusBar()->findChildren<QLabel*>();
    for (int i = 1; i < panes.size(); ++i)
        EXPECT_LE(panes[i - 1]->geometry().right(), panes[i]->geometry().left()) << i;
    EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(period));
}

// The panes show the data of the frame in front: a view's latest texts, the acquisition's
// while one of its live charts is in front, and the bare captions for a view that has none
// (a cumulative report) or when no frame is left.
TEST_F(MainFrame, StatusPanesFollowTheFrameInFront) {
    // Leaves out the prompt pane, so index 0 of the result is pane 1.
    auto panes = [this] {
        QStringList texts;
        for (QLabel* pane : m_frame->statusBar()->findChildren<QLabel*>())
            texts << pane->text();
        return texts.mid(1);
    };
    const QStringList captions{"设备名称：", "通道数目：", "记录时段：", "记录间隔：", "总时间:"};
    QStringList fileTexts;
    for (const QString& caption : captions)
        fileTexts << caption + "file";
    auto* area = m_frame->findChild<QMdiArea*>();

    m_frame->OpenFile(QString::fromStdString(ReadOnlyFile("a.plr")));
    QMdiSubWindow* history = Frames().back();
    // Pane numbers start at 1 for the data panes while the list starts at 0: pane 3, the record
    // period, takes fileTexts[2].
    for (int pane = 1; pane <= 5; ++pane)
        m_frame->SetViewStatusText(history->widget(), pane, fileTexts[pane - 1]);
    EXPECT_EQ(panes(), fileTexts);

    AddChild(new FakeView, false);  // a view that writes no panes
    EXPECT_EQ(panes(), captions);
    // The text is kept for its view although it is not shown now; the live chart below brings it
    // to the panes without another call.
    m_frame->SetViewStatusText(history->widget(), 3, "记录时段：later");
    EXPECT_EQ(panes(), captions) << "a view behind another writes nothing";

    auto* live = new CChildFrame(new FakeView);
    // Set before the chart comes to the front, so that the activation alone has to bring up the
    // acquisition's texts.
    live->SetStatusSource(history->widget());
    area->addSubWindow(live);
    live->show();
    area->setActiveSubWindow(live);
    fileTexts[2] = "记录时段：later";
    EXPECT_EQ(panes(), fileTexts) << "a live chart shows its acquisition";
    m_frame->SetViewStatusText(history->widget(), 3, "记录时段：newest");
    fileTexts[2] = "记录时段：newest";
    EXPECT_EQ(panes(), fileTexts) << "and follows each record";

    area->setActiveSubWindow(history);
    EXPECT_EQ(panes(), fileTexts);
    area->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_EQ(panes(), captions);
}

TEST_F(MainFrame, DialogAndMessageTitlesAreNotClipped) {
    // Lives only as long as this test and works through the application object, so both the
    // message box and the plain dialog below fall under it.
    CTitleKeeper keeper(QApplication::instance());
    // Short enough for the small offscreen screen, whose width limits message boxes.
    const QString title = QStringLiteral("提示：a longer caption");

    int boxWidth = 0;
    int needed = 0;
    // Registered before the box opens, because critical() returns only once the box is closed. For
    // the same reason the callback may write to locals by reference.
    OnNextModal<QMessageBox>([&](QMessageBox* box) {
        // Lets pending layout and resize events run, so that the width measured is the one the box
        // ends up with.
        QApplication::processEvents();
        boxWidth = box->width();
        needed = CTitleKeeper::TitleWidth(*box);
        box->accept();
    });
    QMessageBox::critical(m_frame.get(), title, QStringLiteral("OK"));
    EXPECT_GE(boxWidth, needed);

    QDialog dialog(m_frame.get());
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    // Ties the dialog to the size its layout asks for. With a one-letter label that is far
    // narrower than the title, and a plain resize of the dialog would not last.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("x")));
    OnNextModal<QDialog>([&](QDialog* shown) {
        QApplication::processEvents();
        boxWidth = shown->width();
        needed = CTitleKeeper::TitleWidth(*shown);
        shown->reject();
    });
    dialog.exec();
    EXPECT_GE(boxWidth, needed);
}

TEST_F(MainFrame, WindowAreaIsPaintedWithTheEmbossedApplicationTitle) {
    m_frame->resize(1000, 700);
    QMdiArea* area = m_frame->findChild<QMdiArea*>();
    // grab() renders the viewport into an image, so the painting can be checked pixel by pixel
    // with no screen.
    const QImage image = area->viewport()->grab().toImage();
    const QRgb background = area->palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(image.pixel(image.width() - 5, image.height() - 5), background);
    int text = 0;
    int shadow = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 600; ++x) {
            // pixel() returns alpha in the top byte; the mask removes it so that the value can be
            // compared with a plain RGB number.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            text += pixel == 0x004080;
            shadow += pixel == 0xCCCCCC;
        }
    // Smoothed glyph edges match neither colour exactly and the font may differ between machines,
    // so the counts are lower limits, not exact numbers.
    EXPECT_GT(text, 500);
    EXPECT_GT(shadow, 50);                     // shows 2 pixels below and right of the text
    EXPECT_EQ(image.pixel(5, 5), background);  // the text starts at (10, 10)
}

TEST_F(MainFrame, CommandsWithoutHandlerAreDisabledAndTheActiveViewComesFirst) {
    m_frame->UpdateCommands();
    // No child window is open yet: there is no view to take 32773 and no window for 57602 to
    // close. Both become enabled further down, once a FakeView is in front.
    for (uint32_t id : {32801u, 32773u, 57602u, 32923u})
        EXPECT_FALSE(m_frame->Command(id)->isEnabled()) << id;
    for (uint32_t id : {57601u, 57664u, 52930u, 57650u, 32789u, 32803u, 32838u})
        EXPECT_TRUE(m_frame->Command(id)->isEnabled()) << id;
    // SetUp chose language 0, so its command 52929 carries the check mark and 52930 does not.
    EXPECT_TRUE(m_frame->Command(52929)->isChecked());
    EXPECT_FALSE(m_frame->Command(52930)->isChecked());
    EXPECT_TRUE(m_frame->Command(59393)->isChecked());
    m_frame->Command(59393)->trigger();  // hide the status bar
    EXPECT_TRUE(m_frame->statusBar()->isHidden());
    EXPECT_FALSE(m_frame->Command(59393)->isChecked());

    auto* view = new FakeView;
    AddChild(view, false);
    m_frame->UpdateCommands();
    EXPECT_TRUE(m_frame->Command(32773)->isEnabled());
    EXPECT_TRUE(m_frame->Command(57602)->isEnabled());
    // Passes from the frame's action to the active view, whose counter shows that it arrived once.
    // The counter is read before the window is closed below.
    m_frame->Command(32773)->trigger();
    EXPECT_EQ(view->commands, 1);
    m_frame->Command(57602)->trigger();  // close window
    QApplication::processEvents();
    EXPECT_TRUE(Frames().isEmpty());
}

TEST_F(MainFrame, OpenFileDispatchesOnTheExtension) {
    // One row per file name, with all effects of opening it. Rows share one frame, so windows and
    // "LastDir" carry over from row to row.
    struct Case {
        const char* name;
        const char* loader;  // the loader expected to be asked, "" none
        bool opens;          // a child frame and "LastDir" follow
        bool writeBit;       // the read-only file becomes writable
        bool failureMessage;
    };
    // The upper-case row shows that case is ignored, and x.plrx that the extension must match as a
    // whole, not just at its start.
    const Case cases[] = {
        {"x.plr", "native", true, true, false},     {"X.PLR", "native", true, true, false},
        {"x.plrx", "", false, false, false},        {"x.txt", "", false, false, false},
        {"y.arf", "cumulative", false, true, true},  // its loader fails: said with the path
        {"z.rdz", "", false, true, false},           // no loader for it yet: dropped silently
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = ReadOnlyFile(c.name);
        // Taken before the call because the setting outlasts a row: x.plrx opens nothing, so
        // "LastDir" must still name X.PLR from the row before.
        const std::string lastDir = LastDir();
        const int frames = Frames().size();
        m_loaded.clear();
        MessageSeen seen;
        // Has to be armed before OpenFile, which does not return while the message box is open.
        if (c.failureMessage)
            ExpectMessageBox(seen);

        m_frame->OpenFile(QString::fromStdString(path));

        if (c.failureMessage) {
            EXPECT_EQ(seen.text.toStdString(), path + "：无法打开");
            EXPECT_EQ(seen.caption, QStringLiteral("提示..."));
            EXPECT_EQ(seen.icon, QMessageBox::Critical);
        }

        // Tests the first character of the name, so an empty string means that no loader may have
        // been asked.
        EXPECT_EQ(m_loaded, *c.loader ? std::vector<std::string>{std::string(c.loader) + " " + path}
                                      : std::vector<std::string>{});
        EXPECT_EQ(Frames().size(), frames + (c.opens ? 1 : 0));
        EXPECT_EQ(LastDir(), c.opens ? path : lastDir);
        // A known extension is enough to gain the write bit: y.arf fails to load and z.rdz has no
        // loader, yet both become writable. Files of unknown type stay read-only.
        EXPECT_EQ(Writable(path), c.writeBit);
        if (c.opens) {
            EXPECT_EQ(Frames().back()->windowTitle().toStdString(), "历史趋势曲线 [" + path + "]");
        }
    }
}

// One window per file, however its path is spelt: the loader is asked once and the frame of
// the file comes to the front again.
TEST_F(MainFrame, AFileAlreadyShownActivatesItsFrame) {
    const std::string path = ReadOnlyFile("shown.plr");
    const std::string other = ReadOnlyFile("other.plr");
    fs::create_symlink(path, m_folder + "/link.plr");
    // The folder must exist, or the spelling with "sub/.." would not lead to the file.
    fs::create_directories(m_folder + "/sub");
    m_frame->OpenFile(QString::fromStdString(path));
    m_frame->OpenFile(QString::fromStdString(other));
    ASSERT_EQ(Frames().size(), 2);
    auto* area = m_frame->findChild<QMdiArea*>();
    for (const std::string& spelling :
         {path, m_folder + "/./sub/../shown.plr", m_folder + "/link.plr"}) {
        SCOPED_TRACE(spelling);
        // Brings other.plr to the front first; otherwise the check below would also pass if
        // OpenFile activated nothing.
        area->setActiveSubWindow(Frames().back());
        m_frame->OpenFile(QString::fromStdString(spelling));
        EXPECT_EQ(Frames().size(), 2);
        EXPECT_EQ(area->activeSubWindow(), Frames().front());
    }
    // Five OpenFile calls, but two loads: the three repeated spellings reached no loader.
    EXPECT_EQ(m_loaded, (std::vector<std::string>{"native " + path, "native " + other}));
}

// Another instance writes the file: it is not opened, and the message names it.
TEST_F(MainFrame, AFileAnotherInstanceWritesIsRefusedWithItsName) {
    const std::string path = ReadOnlyFile("held.plr");
    // Stands in for the other instance; holding the lock from this process is enough for the frame
    // to refuse the file.
    WriterLock other;
    ASSERT_TRUE(other.Acquire(path));
    QString shown;
    // A zero timer fires in the message box's own event loop, while OpenFile is still waiting. It
    // closes whatever modal widget is up, and if none appears, shown stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (auto* message = qobject_cast<QMessageBox*>(box))
                shown = message->text();
            box->close();
        }
    });
    m_frame->OpenFile(QString::fromStdString(path));
    EXPECT_EQ(shown.toStdString(), LoadResString(61440) + "\n" + path);
    EXPECT_TRUE(m_loaded.empty());
    EXPECT_TRUE(Frames().isEmpty());
    other.Release();
    // The same path opens once the lock is gone, so the refusal leaves nothing behind that blocks
    // the file.
    m_frame->OpenFile(QString::fromStdString(path));
    EXPECT_EQ(Frames().size(), 1);
}

// The Window menu: its commands, then one numbered entry per open window, the active one
// checked.
QMenu* WindowMenu(QMenuBar* bar) {
    // Position 8, counted from 0, is the menu titled "窗口(&W)" in the list checked by the first
    // test.
    return bar->actions().value(8)->menu();
}

// Sends aboutToShow by hand, since the entries are listed anew on that signal and the menu is
// never popped up here. Returns what follows the first separator, so at least one window must be
// open: without one the menu holds just its two commands and no separator.
QList<QAction*> WindowEntries(QMenu* menu) {
    emit menu->aboutToShow();
    QList<QAction*> entries = menu->actions();
    const qsizetype separator = entries.lastIndexOf(
        *std::find_if(entries.begin(), entries.end(), [](QAction* a) { return a->isSeparator(); }));
    return entries.mid(separator + 1);
}

TEST_F(MainFrame, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne) {
    QMenu* menu = WindowMenu(m_frame->menuBar());
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 2) << "cascade and tile, no window yet";

    const std::string first = ReadOnlyFile("line 1.plr");
    const std::string second = ReadOnlyFile("line 2.plr");
    m_frame->OpenFile(QString::fromStdString(first));
    m_frame->OpenFile(QString::fromStdString(second));
    ASSERT_EQ(Frames().size(), 2);

    QList<QAction*> entries = WindowEntries(menu);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text().toStdString(), "&1 历史趋势曲线 [" + first + "]");
    EXPECT_EQ(entries[1]->text().toStdString(), "&2 历史趋势曲线 [" + second + "]");
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked()) << "the last opened is active";

    // After a trigger or a close the list is fetched again rather than reused, because the next
    // aboutToShow replaces the entries.
    entries[0]->trigger();
    EXPECT_EQ(m_frame->findChild<QMdiArea*>()->activeSubWindow(), Frames()[0]);
    entries = WindowEntries(menu);
    ASSERT_EQ(entries.size(), 2) << "listed anew, not added twice";
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());

    Frames()[0]->close();
    QApplication::processEvents();
    entries = WindowEntries(menu);
    ASSERT_EQ(entries.size(), 1);
    // Numbers follow the position in the list, not the window: the second file moves from &2 to &1
    // once the first is closed.
    EXPECT_EQ(entries[0]->text().toStdString(), "&1 历史趋势曲线 [" + second + "]");
}

TEST_F(MainFrame, CascadeAndRestoreGiveChildrenAUsableSize) {
    m_frame->resize(1200, 900);
    m_frame->OpenFile(QString::fromStdString(ReadOnlyFile("line 1.plr")));
    m_frame->OpenFile(QString::fromStdString(ReadOnlyFile("line 2.plr")));
    const QSize area = m_frame->findChild<QMdiArea*>()->viewport()->size();
    // Usable means at least half of the window area and no more than all of it, in both
    // directions.
    auto usable = [&area](QMdiSubWindow* w) {
        return w->width() >= area.width() / 2 && w->height() >= area.height() / 2 &&
               w->width() <= area.width() && w->height() <= area.height();
    };
    Frames()[1]->showNormal();  // restore
    EXPECT_TRUE(usable(Frames()[1])) << Frames()[1]->width() << "x" << Frames()[1]->height();

    m_frame->Command(57650)->trigger();  // cascade
    for (QMdiSubWindow* w : Frames()) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_TRUE(usable(w)) << w->width() << "x" << w->height() << " in " << area.width() << "x"
                               << area.height();
    }
}

TEST_F(MainFrame, DroppedFilesOpenInTheirOrder) {
    QList<QUrl> urls;
    std::vector<std::string> expected;
    // Neither sorted nor all of one kind: opening in name order would put a.plr first, and b.txt
    // has to be passed over without stopping the files after it.
    for (const char* name : {"c.plr", "a.plr", "b.txt", "d.plr"}) {
        const std::string path = ReadOnlyFile(name);
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
        if (ClassifyDataFile(name) == FileKind::Native)
            expected.push_back("native " + path);
    }
    m_frame->setAcceptDrops(true);  // as the application does once the frame is shown
    // The events only point to the data, so it must outlive both sends. sendEvent delivers at
    // once, which is why m_loaded can be checked right after the drop.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_frame.get(), &drop);

    EXPECT_EQ(m_loaded, expected);
    QStringList titles;
    for (QMdiSubWindow* frame : Frames())
        titles << frame->windowTitle();
    ASSERT_EQ(titles.size(), 3);
    // Cuts off the seven characters of "native " and leaves the path, which stands in front of the
    // title's closing bracket.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(titles[i].endsWith(QString::fromStdString(expected[i].substr(7)) + "]"));
}

TEST_F(MainFrame, DialogCommandsRunTheirModalDialogs) {
    // A null caption means that any non-empty title will do.
    const std::pair<uint32_t, const char*> cases[] = {
        {32789, nullptr}, {32803, nullptr}, {57664, "关于 Tavlo"}};
    for (const auto& [id, caption] : cases) {
        QString shown;
        // Queued before the trigger, which returns only after the dialog has closed. If no dialog
        // opens, shown stays empty and the check fails for that id.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = dialog->windowTitle();
                dialog->close();  // cancel: nothing is saved
            }
        });
        m_frame->Command(id)->trigger();
        EXPECT_FALSE(shown.isEmpty()) << id;
        if (caption != nullptr) {
            EXPECT_EQ(shown, caption);
        }
    }
}

TEST_F(MainFrame, ToolsStartFromTheProgramFolderAndMissingOnesDoNothing) {
    m_frame->Command(32805)->trigger();  // no "Crate" here yet: nothing happens
    m_frame->Command(32912)->trigger();
    for (const char* tool : {"Crate", "hh"}) {
        const std::string path = m_folder + "/" + tool;
        // The script writes its arguments to a file named after itself, so Crate leaves Crate.ran
        // beside it. The stream closes with the statement, as Linux refuses to start a program
        // that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\necho \"$@\" > \"$0.ran\"\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    m_frame->Command(32805)->trigger();
    m_frame->Command(32912)->trigger();
    // The tools run as separate processes, so this waits for the marker file, at most 500 times 10
    // ms, about 5 seconds. It reads up to the first white space, which makes a run without
    // arguments come back as an empty string.
    auto ran = [this](const char* tool) {
        std::string line;
        for (int i = 0; i < 500 && !fs::exists(m_folder + "/" + tool + ".ran"); ++i)
            QTest::qWait(10);
        std::ifstream(m_folder + "/" + tool + ".ran") >> line;
        return line;
    };
    EXPECT_EQ(ran("Crate"), "");  // started without arguments
    // An empty string would also come back if the tool had never run; the marker file rules that
    // out.
    EXPECT_TRUE(fs::exists(m_folder + "/Crate.ran"));
    EXPECT_EQ(ran("hh"), m_folder + "/Chelp.chm");
}

TEST_F(MainFrame, PromptPaneShowsTheCommandPromptThenTheIdleText) {
    QLabel* prompt = m_frame->statusBar()->findChildren<QLabel*>()[0];
    // Qt sends this event when the mouse moves over a menu entry; sending it directly needs no
    // mouse or open menu.
    QStatusTipEvent tip(m_frame->Command(57601)->statusTip());
    QApplication::sendEvent(m_frame.get(), &tip);
    EXPECT_EQ(prompt->text(), "打开历史数据文件");
    // An empty tip is what Qt sends when the pointer leaves an entry. The braces matter: with
    // parentheses the line would declare a function.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(m_frame.get(), &none);
    EXPECT_EQ(prompt->text(), "就绪");
}

TEST_F(MainFrame, GuardedChildFrameKeepsItselfAndTheProgramOpenUntilTheViewAgrees) {
    auto* guarded = new FakeView;
    CChildFrame* child = AddChild(guarded, true);
    EXPECT_FALSE(child->close());
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    // One question came from closing the child and one from closing the main frame; both got no
    // for an answer.
    EXPECT_EQ(guarded->questions, 2);

    auto* unguarded = new FakeView;
    EXPECT_TRUE(AddChild(unguarded, false)->close());
    // Without the guard the frame closes without asking, although this view would have refused as
    // well.
    EXPECT_EQ(unguarded->questions, 0);

    guarded->mayClose = true;
    EXPECT_TRUE(m_frame->close());
}

TEST_F(MainFrame, LanguageCommandWritesTheNewLanguageAndClosesOnlyOnAChange) {
    // Choosing the language already in use must not even create Config.ini, let alone close the
    // program.
    m_frame->Command(52929)->trigger();  // the current language
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_FALSE(fs::exists(m_folder + "/Config.ini"));

    // The restart tool is missing from this program folder: nothing visible happens.
    m_frame->Command(52930)->trigger();
    EXPECT_FALSE(m_frame->isVisible());
    // Checks the language in memory and the one written to the settings, since the next start can
    // only know the latter.
    EXPECT_EQ(GetInterfaceLanguage(), 1);
    EXPECT_EQ(ReadLanguageSetting(), 1);
}

}  // namespace
