// The main window offscreen, on a fake driver: adding and deleting meters, refused twins,
// the value rows, hiding into the tray, and the keys that must not end the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "CModalAnswers.h"
#include "COpcLineClient.h"
#include "FakeService.h"
#include "ModalWatcher.h"
#include "TempFolder.h"
#include "opcserver/CAddMeterDlg.h"
#include "opcserver/CServerApp.h"
#include "opcserver/CServerDlg.h"
#include "opctoolkit/COpcSocketServer.h"
#include "opctoolkit/OpcToolkit.h"
#include "platform/CInstanceLock.h"

namespace {

// The test of refused twins expects this text once for each of its four unfit names. It is
// compared whole, so new wording in the window has to be repeated here.
const QString kBadName =
    QStringLiteral("添加失败，名称不能为空，不能含制表符，首尾不能有空格，也不能用引号括起!");

// Meters A, B and C at the stations 1, 2 and 3 (3 and 1 channels, and none).
const char* const kThreeMeters =
    "[Config]\nnCount=3\n[Jly0]\nnAddr=1\nstrName=A\nnChnl=3\nbIsAcc=1\n"
    "[Jly1]\nnAddr=2\nstrName=B\nnChnl=1\nbIsAcc=0\n"
    "[Jly2]\nnAddr=3\nstrName=C\nnChnl=0\nbIsAcc=0\n";

// What a test types into the add dialog. Address and channels are text, since they go into line
// edits and the dialog has to parse and check them itself.
struct NewMeter {
    QString name;
    QString address;
    QString channels;
    bool totals;
};

class ServerDlgTest : public ::testing::Test {
  protected:
    ServerDlgTest() {
        // The socket's path follows this variable, so it is set before the toolkit starts;
        // otherwise the tests would make their socket in the real runtime folder of whoever runs
        // them.
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
        OpcInitialize({"{dialog-test}", "Brimlet1.0", "", "", "", ""});
        // Each station gets its flows first, then its totals, one of each per channel. Values such
        // as 7.25 are exact in binary, so the formatted texts ("7.250") can be compared literally.
        // Station 3 is given nothing and therefore does not answer.
        m_station.SetMeter(1, {{1.5f, 2.5f, 3.5f}, {10.0, 20.0, 30.0}});
        m_station.SetMeter(2, {{7.25f}, {70.0}});
    }
    ~ServerDlgTest() override {
        // Members are destroyed only after this body has run, so the window has to be reset by
        // hand for it to be gone before the toolkit shuts down.
        m_dialog.reset();
        OpcShutdown();
    }

    // Settings a test needs must be in OPCCfg.ini before this call, because the meters are loaded
    // and the service started while the window is made. With `tray` false the window is visible at
    // once; with true it starts hidden.
    void Open(bool tray = true) {
        m_dialog = std::make_unique<CServerDlg>(
            CPollService::Parts{m_link, m_loader, m_time, m_time}, tray);
    }

    // Looks a child up by object name and type. Qt returns null when either does not match, and
    // callers such as Click use the result unchecked, so a renamed widget crashes the test instead
    // of failing an expectation.
    template <typename T>
    T* Find(const char* id) {
        return m_dialog->findChild<T*>(QString::fromLatin1(id));
    }

    // The click runs the button's handler before it returns, including the loop of a modal dialog
    // the handler opens. Whatever is to answer that dialog must be registered first.
    void Click(const char* id) { Find<QPushButton>(id)->click(); }

    // The script is registered before the click on 1007, which returns only when the dialog has
    // closed. Values out of range keep the dialog open, so they need a script of their own that
    // ends it. A refusal shown as a message box needs its answer queued before this call.
    void AddThroughDialog(const NewMeter& meter) {
        OnNextModal<CAddMeterDlg>([meter](CAddMeterDlg* dialog) {
            dialog->findChild<QLineEdit*>("1012")->setText(meter.name);
            dialog->findChild<QLineEdit*>("1013")->setText(meter.address);
            dialog->findChild<QLineEdit*>("1014")->setText(meter.channels);
            dialog->findChild<QCheckBox*>("1015")->setChecked(meter.totals);
            dialog->findChild<QPushButton*>("IDOK")->click();
        });
        Click("1007");
    }

    // A row that does not exist gives an empty list, whose value(column) is an empty string, so a
    // missing row fails a comparison instead of dereferencing null.
    QStringList Row(const char* list, int row) {
        QStringList texts;
        QTreeWidgetItem* item = Find<QTreeWidget>(list)->topLevelItem(row);
        for (int c = 0; item != nullptr && c < item->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }

    int Rows(const char* list) { return Find<QTreeWidget>(list)->topLevelItemCount(); }

    // Sets the current row in code, with no mouse event, then calls SelectMeter directly. The
    // value list 1011 is to show that meter's channels afterwards.
    void ClickMeter(int row) {
        auto* list = Find<QTreeWidget>("1009");
        list->setCurrentItem(list->topLevelItem(row));
        m_dialog->SelectMeter();
    }

    // Lets the poll thread's notices arrive until the cell shows the text.
    bool WaitForCell(const char* list, int row, int column, const QString& text) {
        for (int waited = 0; waited < 5000; waited += 10) {
            if (Row(list, row).value(column) == text)
                return true;
            // qWait runs the event loop, through which the notices from the poll thread are
            // delivered; a plain sleep would leave the cell unchanged for the full five seconds.
            QTest::qWait(10);
        }
        return false;
    }
    bool WaitForValue(int row, const QString& text) { return WaitForCell("1011", row, 1, text); }

    TempProgramFolder m_folder;
    // The link and the loader are built from the station, and members are initialised in the order
    // of declaration, so m_station has to stay above them. The fakes also outlive m_dialog, which
    // uses them.
    CFakeStation m_station;
    CFakeLink m_link{m_station};
    CFakeLoader m_loader{m_station};
    CVirtualTime m_time;
    std::unique_ptr<CServerDlg> m_dialog;
};

TEST_F(ServerDlgTest, AddAndDeleteMeters) {
    Open();
    EXPECT_TRUE(m_dialog->IsRunning());  // started at initialisation
    EXPECT_EQ(Find<QLabel>("1003")->text(), "开启服务成功!");
    AddThroughDialog({"进口", "1", "3", true});
    EXPECT_FALSE(m_dialog->IsRunning());  // adding leaves the service stopped
    EXPECT_EQ(Find<QLabel>("1003")->text(), "服务停止!");
    AddThroughDialog({"出口", "2", "1", false});
    AddThroughDialog({"旁路", "3", "0", true});
    ASSERT_EQ(Rows("1009"), 3);
    // Column 0 counts rows from 1, and address and channel count are padded to two digits (1 gives
    // 01, 0 gives 00). The state is 未连接 because adding has stopped the service.
    EXPECT_EQ(Row("1009", 0), (QStringList{"1", "进口", "01", "03", "未连接", ""}));
    EXPECT_EQ(Row("1009", 2), (QStringList{"3", "旁路", "03", "00", "未连接", ""}));

    CModalAnswers answers;
    // Queued before the click on 1008, whose question blocks until it is answered.
    answers.Box(QMessageBox::Yes);
    ClickMeter(0);
    Click("1008");
    EXPECT_EQ(Rows("1009"), 2);
    // The row below moves up and is renumbered from 2 to 1, but keeps its station 02: the first
    // column is a position, not an identity.
    EXPECT_EQ(Row("1009", 0), (QStringList{"1", "出口", "02", "01", "未连接", ""}));
    EXPECT_EQ(Rows("1011"), 0);  // the current meter went with it
    const std::string ini = ReadText(m_folder.File("OPCCfg.ini"));
    EXPECT_NE(ini.find("[Config]\nnCount=2\n"), std::string::npos);

    // The service reads the remaining meters at their own stations after the next start.
    Click("1000");
    ClickMeter(0);
    EXPECT_TRUE(WaitForValue(0, "7.250"));
}

TEST_F(ServerDlgTest, TwinsAndRangesAreRefused) {
    Open();
    AddThroughDialog({"Flow", "5", "2", true});
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    // Each of the two twins matches in one respect only. "Other" shares the address 5, while
    // "fLOW" has the free address 6 and shares the name except for case. Either match is enough,
    // and both give the same text.
    AddThroughDialog({"Other", "5", "2", true});
    answers.Box(QMessageBox::Ok);
    AddThroughDialog({"fLOW", "6", "2", true});
    // Names the file would not give back as typed.
    for (const char* name : {"Flow2 ", " flow2", "\"Flow2\"", "\t"}) {
        // Address 6 is still free, since "fLOW" was refused, so only the name can be the cause
        // here: a space at the end, one at the start, enclosing quotes, and a tab.
        answers.Box(QMessageBox::Ok);
        AddThroughDialog({QString::fromLatin1(name), "6", "2", true});
    }
    // Out of range: the dialog prompts and stays open until the value is put right.
    answers.Box(QMessageBox::Ok);
    OnNextModal<CAddMeterDlg>([](CAddMeterDlg* dialog) {
        dialog->findChild<QLineEdit*>("1012")->setText("Big");
        // 300 is over the limit of 255, so the first IDOK brings the address prompt. With 7 in its
        // place, 65 channels are over 64 and the second IDOK brings the other prompt. The reject
        // then closes the dialog without a meter being added.
        dialog->findChild<QLineEdit*>("1013")->setText("300");
        dialog->findChild<QPushButton*>("IDOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QLineEdit*>("1013")->setText("7");
        dialog->findChild<QLineEdit*>("1014")->setText("65");
        dialog->findChild<QPushButton*>("IDOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    answers.Box(QMessageBox::Ok);
    Click("1007");
    // Eight texts in the order they appeared: two twins, four names, two ranges. Their number also
    // shows that no refusal asked twice.
    EXPECT_EQ(answers.Texts(),
              (QStringList{"添加失败，已有相同名称或相同地址存在!",
                           "添加失败，已有相同名称或相同地址存在!", kBadName, kBadName, kBadName,
                           kBadName, "请输入一个在 1 和 255 之间的整数。",
                           "请输入一个在 0 和 64 之间的整数。"}));
    EXPECT_EQ(Rows("1009"), 1);
}

TEST_F(ServerDlgTest, ValueRowsFollowTheCurrentMeter) {
    WriteText(m_folder.File("OPCCfg.ini"),
              "[Config]\nnCount=2\n[Jly0]\nnAddr=1\nstrName=A\nnChnl=3\nbIsAcc=1\n"
              "[Jly1]\nnAddr=2\nstrName=B\nnChnl=1\nbIsAcc=0\n");
    Open();
    ClickMeter(0);
    // Three channels with totals (bIsAcc=1) make 3 × 2 = 6 rows, all flows before all totals. Row
    // 2 is thus the flow of channel 3 (3.500) and row 5 its total (30.00). Meter B has one channel
    // and no totals, hence a single row.
    ASSERT_EQ(Rows("1011"), 6);
    EXPECT_EQ(Row("1011", 0).value(0), "1通道瞬时流量");
    EXPECT_EQ(Row("1011", 3).value(0), "1通道累积流量");
    EXPECT_TRUE(WaitForValue(2, "3.500"));
    EXPECT_TRUE(WaitForValue(5, "30.00"));
    // Read without waiting: this meter's values have already arrived, so its state must have been
    // set too.
    EXPECT_EQ(Row("1009", 0).value(4), "已连接");
    ClickMeter(1);
    ASSERT_EQ(Rows("1011"), 1);
    EXPECT_TRUE(WaitForValue(0, "7.250"));
    // The station falls silent while its meter is the current one. The state must turn, yet the
    // value cell must not be cleared.
    m_station.SetAnswers(2, false);
    for (int waited = 0; waited < 5000 && Row("1009", 1).value(4) != "未连接"; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(Row("1009", 1).value(4), "未连接");
    EXPECT_EQ(Row("1011", 0).value(1), "7.250");  // the last good value stays
}

TEST_F(ServerDlgTest, ClosingAndMinimisingHideIntoTheTray) {
    Open(true);
    EXPECT_FALSE(m_dialog->isVisible());  // starts hidden behind the tray icon
    m_dialog->show();
    m_dialog->close();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->IsRunning());
    m_dialog->show();
    m_dialog->showMinimized();
    // Unlike close(), whose effect is checked at once, minimising may hide the window only after
    // further events, so the loop gives it up to two seconds.
    for (int waited = 0; waited < 2000 && m_dialog->isVisible(); waited += 10)
        QTest::qWait(10);
    EXPECT_FALSE(m_dialog->isVisible());
    m_dialog->showNormal();
    // By default a QDialog is rejected by Escape and presses its default button on Return. Either
    // would hide the window or stop the service, so both keys must have no effect here.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->IsRunning());
    // The exit button is the counterpart to close(): it hides the window and also stops the
    // service.
    Click("1002");
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->IsRunning());
}

TEST_F(ServerDlgTest, WithoutATrayTheWindowStays) {
    Open(false);
    EXPECT_TRUE(m_dialog->isVisible());
    // With no tray icon to bring the window back, a close must not hide it.
    m_dialog->close();
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(ServerDlgTest, SerialSettingsAreSavedOrTheFailureReported) {
    Open();
    // The combo indexes are checked through what lands in the file: index 2 is written as COM3 and
    // index 5 as 38400. Reordering the entries would change the saved settings and fail here.
    Find<QComboBox>("1004")->setCurrentIndex(2);
    Find<QComboBox>("1005")->setCurrentIndex(5);
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    Click("1006");
    const std::string ini = ReadText(m_folder.File("OPCCfg.ini"));
    EXPECT_NE(ini.find("ComPort=COM3\n"), std::string::npos);
    EXPECT_NE(ini.find("Baudrate=38400\n"), std::string::npos);

    // A folder where the file should be: the write fails.
    std::remove(m_folder.File("OPCCfg.ini").c_str());
    // mkdir fails while the file exists, hence the remove before it. A folder in the file's place
    // makes the write fail even for root, whom permission bits would not stop.
    ASSERT_EQ(mkdir(m_folder.File("OPCCfg.ini").c_str(), 0700), 0);
    answers.Box(QMessageBox::Ok);
    Click("1006");
    EXPECT_EQ(answers.Texts(),
              (QStringList{"参数设置成功!请重新启动服务!", "参数保存失败!无法写入配置文件!"}));
}

TEST_F(ServerDlgTest, StateColumnIsRightWithNoRowSelected) {
    WriteText(m_folder.File("OPCCfg.ini"), kThreeMeters);
    Open();
    // With no current row, the state cells can only be right if each notice is matched to its
    // meter's own row and not to the selection. The value list stays empty for the same reason.
    ASSERT_EQ(Find<QTreeWidget>("1009")->currentItem(), nullptr);
    EXPECT_TRUE(WaitForCell("1009", 0, 4, "已连接"));
    EXPECT_TRUE(WaitForCell("1009", 1, 4, "已连接"));
    EXPECT_EQ(Row("1009", 2).value(4), "未连接");  // nothing answers at station 3
    m_station.SetAnswers(1, false);
    EXPECT_TRUE(WaitForCell("1009", 0, 4, "未连接"));
    EXPECT_EQ(Rows("1011"), 0);
}

TEST_F(ServerDlgTest, The256thMeterIsRefused) {
    std::string ini = "[Config]\nnCount=255\n";
    // Addresses run from 0 to 254 and the names differ, so the number of meters is the only ground
    // for refusal.
    for (int i = 0; i < 255; ++i)  // station 255 stays free
        ini += "[Jly" + std::to_string(i) + "]\nnAddr=" + std::to_string(i) + "\nstrName=M" +
               std::to_string(i) + "\n";
    WriteText(m_folder.File("OPCCfg.ini"), ini);
    Open();
    ini = ReadText(m_folder.File("OPCCfg.ini"));  // with [ComSet] written at the start
    MessageSeen seen;
    // Registered before the click: the limit has to be reported straight away, in place of the add
    // dialog.
    ExpectMessageBox(seen);
    Click("1007");
    EXPECT_EQ(seen.text, "添加失败，仪表数量已达上限255台!");
    EXPECT_TRUE(m_dialog->IsRunning());  // nothing was asked: the service goes on
    EXPECT_EQ(Rows("1009"), 255);
    EXPECT_EQ(ReadText(m_folder.File("OPCCfg.ini")), ini);
}

TEST_F(ServerDlgTest, NamesTheSameButForCaseAreOneNameWhenLoadedAndWhenAdded) {
    WriteText(m_folder.File("OPCCfg.ini"),
              "[Config]\nnCount=2\n[Jly0]\nnAddr=1\nstrName=FT1\n[Jly1]\nnAddr=2\nstrName=ft1\n");
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    Open();
    EXPECT_TRUE(m_dialog->IsRunning());  // the service does not wait for the notice
    // The notice about changed names appears from the event loop after the window is made, so the
    // loop runs until its queued answer has been used.
    for (int waited = 0; waited < 5000 && !answers.AllUsed(); waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(Row("1009", 0).value(1), "FT1");
    EXPECT_EQ(Row("1009", 1).value(1), "ft1_2");
    answers.Box(QMessageBox::Ok);
    // Address 3 is free, and the name clashes only with ft1_2, the name given at loading. New
    // names are thus compared with the fitted ones, again without regard to case.
    AddThroughDialog({"Ft1_2", "3", "1", true});
    EXPECT_EQ(answers.Texts(),
              (QStringList{"以下仪表的名称与前面的仪表相同(不分大小写)，已改用新名称:\nft1 → ft1_2",
                           "添加失败，已有相同名称或相同地址存在!"}));
    EXPECT_EQ(Rows("1009"), 2);
}

TEST_F(ServerDlgTest, NamesTheFileHoldsAgainstTheRulesAreFittedAndToldOf) {
    // The name with the zero byte is built with an explicit length of 2, because a plain literal
    // would end at that byte and leave the name empty.
    WriteText(m_folder.File("OPCCfg.ini"),
              "[Config]\nnCount=6\n[Jly0]\nnAddr=1\nstrName=FT1\n"
              "[Jly1]\nnAddr=2\nstrName=ft1\n"
              "[Jly2]\nnAddr=3\nstrName=\" Ft1\"\n"
              "[Jly3]\nnAddr=4\nstrName=A\x01\n"
              "[Jly4]\nnAddr=5\nstrName=" +
                  std::string("\0B", 2) + "\n[Jly5]\nnAddr=6\nstrName=C\x7F\n");
    CModalAnswers answers;
    answers.Box(QMessageBox::Ok);
    Open();
    for (int waited = 0; waited < 5000 && !answers.AllUsed(); waited += 10)
        QTest::qWait(10);
    const QStringList names = {Row("1009", 0).value(1), Row("1009", 1).value(1),
                               Row("1009", 2).value(1), Row("1009", 3).value(1),
                               Row("1009", 4).value(1), Row("1009", 5).value(1)};
    // The quotes keep the leading space of " Ft1" when the file is read. Trimmed, it equals FT1
    // but for case, and since _2 already belongs to ft1_2 it becomes Ft1_3. The control characters
    // are simply dropped.
    EXPECT_EQ(names, (QStringList{"FT1", "ft1_2", "Ft1_3", "A", "B", "C"}));
    // One box carries both lists. " Ft1" broke both rules but is told of once, under the second
    // heading, and control characters are shown as visible symbols such as ␁.
    EXPECT_EQ(
        answers.Texts(),
        (QStringList{"以下仪表的名称与前面的仪表相同(不分大小写)，已改用新名称:\nft1 → ft1_2\n"
                     "以下仪表的名称首尾有空格、用引号括起或含控制字符，已改用新名称:\n"
                     "“ Ft1” → Ft1_3\n“A␁” → A\n“␀B” → B\n“C␡” → C"}));
}

// SIGTERM and a logout call the exit button's handler: whatever dialog is open over the
// window then, the window's loop ends and nothing that dialog asked for is done.
TEST_F(ServerDlgTest, ExitWithADialogOpenEndsTheProgram) {
    struct Case {
        const char* why;
        std::function<void()> open;
    };
    // Makes a script that calls OnExit from inside the open dialog's loop. By the time OnExit
    // returns, no modal may be left. RejectAllModals only matters when that expectation fails, so
    // that a leftover dialog does not block the test.
    auto exitNow = [this](const char* why) {
        return [this, why](QDialog*) {
            m_dialog->OnExit();
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << why;
            RejectAllModals();
        };
    };
    const Case cases[] = {
        {"添加仪表",
         [&] {
             OnNextModal<CAddMeterDlg>(exitNow("添加仪表"));
             Click("1007");
         }},
        {"a range prompt over 添加仪表",
         [&] {
             OnNextModal<CAddMeterDlg>([&](CAddMeterDlg* dialog) {
                 dialog->findChild<QLineEdit*>("1012")->setText("D");
                 dialog->findChild<QLineEdit*>("1013")->setText("300");
                 // Registered from within the outer script, since the prompt for 300 opens and
                 // runs inside the click on IDOK just below. Two nested loops are then open above
                 // the window's own.
                 OnNextModal<QMessageBox>(exitNow("range prompt"));
                 dialog->findChild<QPushButton*>("IDOK")->click();
             });
             Click("1007");
         }},
        {"the delete question",
         [&] {
             ClickMeter(0);
             OnNextModal<QMessageBox>(exitNow("delete question"));
             Click("1008");
         }},
    };
    for (const Case& c : cases) {
        WriteText(m_folder.File("OPCCfg.ini"), kThreeMeters);
        Open(false);
        // Taken after Open, because starting may write to the file. Comparing with it at the end
        // shows that neither an add nor a delete went through.
        const std::string ini = ReadText(m_folder.File("OPCCfg.ini"));
        // The timer fires only once exec() is running, so the dialog opens over the window's own
        // loop, as it does in use.
        QTimer::singleShot(0, m_dialog.get(), c.open);
        QTimer guard;  // a loop that does not end fails the case instead of the whole run
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this, &c] {
            ADD_FAILURE() << c.why << ": the window's loop did not end";
            RejectAllModals();
            // Ending with Rejected makes the Accepted expected below fail too, so a case rescued
            // by the guard cannot pass.
            m_dialog->done(QDialog::Rejected);
        });
        guard.start(8000);
        EXPECT_EQ(m_dialog->exec(), QDialog::Accepted) << c.why;
        guard.stop();
        EXPECT_FALSE(m_dialog->isVisible()) << c.why;
        EXPECT_FALSE(m_dialog->IsRunning()) << c.why;
        EXPECT_EQ(ReadText(m_folder.File("OPCCfg.ini")), ini) << c.why;
        // Open builds the new window before the pointer lets go of the old one, so without this
        // reset two windows and two services would briefly exist side by side.
        m_dialog.reset();
    }
}

// Exit (the button, SIGTERM, a logout) ends the socket's clients before it stops the service,
// whose stop may wait for the address-space lock that their listings take in turn.
TEST_F(ServerDlgTest, ExitEndsTheClientsBeforeItStopsTheService) {
    WriteText(m_folder.File("OPCCfg.ini"), kThreeMeters);
    Open(false);
    ASSERT_TRUE(m_dialog->IsRunning());
    COpcLineClient client;
    ASSERT_TRUE(client.Connect(OpcGetSocketPath()));
    ASSERT_EQ(client.Ask("branches", 5000), (std::vector<std::string>{"A", "B", "C", "ok"}));
    OpcSocketState atTheStop = OpcSocketState::Serving;
    // Records the socket's state at the moment the stopping service interrupts the link. The
    // variable starts as Serving, so the test also fails if the hook is never called.
    m_link.m_onInterrupt = [&atTheStop] { atTheStop = OpcGetSocketState(); };
    Click("1002");
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_EQ(atTheStop, OpcSocketState::Stopped);
    EXPECT_EQ(client.NextLine(5000), "");  // closed
}

TEST_F(ServerDlgTest, MessageBoxesSpeakChinese) {
    CServerApp::LoadToolkitTexts();
    WriteText(m_folder.File("OPCCfg.ini"), kThreeMeters);
    Open();
    QStringList buttons;
    // The texts are read before the click, while the box still exists. Answering No leaves the
    // meters as they are, and the & in the expected texts marks the shortcut key.
    OnNextModal<QMessageBox>([&buttons](QMessageBox* box) {
        buttons << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    ClickMeter(0);
    Click("1008");
    OnNextModal<QMessageBox>([&buttons](QMessageBox* box) {
        buttons << box->button(QMessageBox::Ok)->text();
        box->button(QMessageBox::Ok)->click();
    });
    Click("1006");
    EXPECT_EQ(buttons, (QStringList{"是(&Y)", "否(&N)", "确定"}));
}

// The window says when clients cannot reach the server, and why: its socket's folder is open to
// others, cannot be made, or is no real folder, or another server serves on its socket.
TEST_F(ServerDlgTest, TheWindowSaysWhenClientsCannotConnect) {
    struct Case {
        const char* why;
        mode_t folderMode;
        bool otherServer;
        const char* says;          // empty: nothing shown
        const char* runtime = "";  // the runtime folder, in the test's folder
        void (*make)(const std::string& runtime) = nullptr;
    };
    const Case cases[] = {
        {"the user's folder", 0700, false, ""},
        {"a folder the world may write", 0777, false, "的文件夹属于其他用户或他人可写"},
        {"a folder the group may write", 0770, false, "的文件夹属于其他用户或他人可写"},
        {"another server on the socket", 0700, true, "已被另一个 Pellaton 使用"},
        {"a runtime folder whose parent is missing", 0700, false,
         "的文件夹无法建立，其上级文件夹不存在", "gone/run"},
        {"a file in the runtime folder's place", 0700, false, "的文件夹是一个文件，不是文件夹",
         "run", [](const std::string& run) { WriteText(run, ""); }},
        {"a symbolic link in its place", 0700, false, "的文件夹是符号链接，不是真正的文件夹",
         "link",
         [](const std::string& link) {
             // The target is a proper folder with mode 0700, so being a link is the only thing
             // wrong with the path.
             mkdir((link + "-real").c_str(), 0700);
             (void)!symlink((link + "-real").c_str(), link.c_str());
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chmod(m_folder.Path().c_str(), c.folderMode), 0) << c.why;
        const std::string runtime = m_folder.File(c.runtime);
        // Set before OpcGetSocketPath is called, so that the other server and the window work out
        // the same path.
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (c.make != nullptr)
            c.make(runtime);
        COpcSocketServer other(nullptr, OpcGetSocketPath());
        if (c.otherServer) {
            ASSERT_TRUE(other.Start()) << c.why;
        }
        Open(false);
        const QLabel* label = Find<QLabel>("socketState");
        ASSERT_NE(label, nullptr);
        // A child widget counts as visible only while its window is shown, so this check needs the
        // window opened without a tray.
        EXPECT_EQ(label->isVisible(), c.says[0] != '\0') << c.why;
        if (c.says[0] != '\0') {
            EXPECT_TRUE(label->text().startsWith(QStringLiteral("客户端无法连接: "))) << c.why;
            EXPECT_TRUE(label->text().endsWith(QString::fromUtf8(c.says))) << c.why;
        }
        // Undone in this order: window, toolkit, then mode and variable, so that the next case
        // starts with a usable runtime folder.
        m_dialog.reset();
        OpcShutdown();
        chmod(m_folder.Path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    }
}

// Whatever became of the runtime folder, the program folder's lock decides which server runs,
// before the serial line or the socket is touched: a second start says so and ends, and the
// first server keeps its lock. The lock is the program folder's, wherever the second starts.
TEST_F(ServerDlgTest, ASecondServerOfTheFolderEndsBeforeTouchingLineOrSocket) {
    TempFolder runtime;
    TempFolder workingFolder;
    // A Unix socket path holds at most 107 bytes and its ending zero on Linux. A single name of
    // 110 is over that wherever the temporary folder lies.
    const std::string tooDeep = runtime.File(std::string(110, 'r'));
    struct Case {
        const char* why;
        std::function<void(COpcSocketServer& firstSocket)> prepare;
    };
    const Case cases[] = {
        {"the first's socket and its lock file deleted",
         [](COpcSocketServer& firstSocket) {
             ASSERT_TRUE(firstSocket.Start());
             unlink(firstSocket.Path().c_str());
             unlink((firstSocket.Path() + ".lock").c_str());
         }},
        {"the first started at the same moment, its socket not made yet", [](COpcSocketServer&) {}},
        {"a runtime folder the world may write",
         [&runtime](COpcSocketServer&) { chmod(runtime.Path().c_str(), 0777); }},
        {"a socket path over 107 bytes",
         [&tooDeep](COpcSocketServer&) {
             mkdir(tooDeep.c_str(), 0700);
             setenv("XDG_RUNTIME_DIR", tooDeep.c_str(), 1);
         }},
        {"started from another working folder",
         [&workingFolder](COpcSocketServer&) {
             ASSERT_EQ(chdir(workingFolder.Path().c_str()), 0);
         }},
    };
    const std::string cwd = std::filesystem::current_path().string();
    for (const Case& c : cases) {
        // The cases change the variable, the mode and the working folder, so all three are set
        // anew each time. This comes before firstSocket is made, whose path must lie in the normal
        // runtime folder.
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        chmod(runtime.Path().c_str(), 0700);
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);  // where the first started
        CInstanceLock first(m_folder.Path(), CInstanceLock::On::Folder);
        ASSERT_EQ(first.TryLock(), CInstanceLock::Result::Taken) << c.why;
        COpcSocketServer firstSocket(nullptr, OpcGetSocketPath());
        c.prepare(firstSocket);
        m_link.m_openCalls = 0;
        MessageSeen seen;
        ExpectMessageBox(seen);
        CServerApp app;
        EXPECT_EQ(app.RunDialog({m_link, m_loader, m_time, m_time}, true), 0) << c.why;
        EXPECT_EQ(seen.text.toStdString(), "Pellaton 已在运行!") << c.why;
        // The counter was zeroed just before the start, so 0 means that the second server never
        // opened the line.
        EXPECT_EQ(m_link.m_openCalls, 0) << c.why;
        EXPECT_FALSE(Exists(OpcGetSocketPath())) << c.why;
        EXPECT_EQ(OpcGetSocketState(), OpcSocketState::Stopped) << c.why;
        // A fresh lock object must still find the folder held: the second start, on ending, has
        // not released the first server's lock.
        CInstanceLock again(m_folder.Path(), CInstanceLock::On::Folder);
        EXPECT_EQ(again.TryLock(), CInstanceLock::Result::Held) << c.why;
        ASSERT_EQ(chdir(cwd.c_str()), 0);
    }
}

// Without another server the window runs, holding the program folder's lock until it ends,
// whatever an earlier server left in the folder: nothing but a running server stops a start.
TEST_F(ServerDlgTest, TheServerHoldsItsFoldersLockWhileItsWindowRuns) {
    struct Case {
        const char* why;
        std::function<void(const std::string& lockFile)> leave;
    };
    const Case cases[] = {
        {"a clean folder", [](const std::string&) {}},
        {"a lock file left behind",
         [](const std::string& lockFile) {
             WriteText(lockFile, "");
             chmod(lockFile.c_str(), 0600);
         }},
        {"the lock file's name taken by a folder",
         [](const std::string& lockFile) { mkdir(lockFile.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        const std::string lockFile = m_folder.File("Pellaton.lock");
        c.leave(lockFile);
        bool heldInside = false;
        int opensInside = 0;
        OpcSocketState socketInside = OpcSocketState::Stopped;
        m_link.m_openCalls = 0;
        // Runs inside RunDialog while the window's loop is going. It only copies what it sees, for
        // checking afterwards, and its OnExit is what lets RunDialog return.
        OnNextModal<CServerDlg>([&](CServerDlg* dialog) {
            CInstanceLock second(m_folder.Path(), CInstanceLock::On::Folder);
            heldInside = second.TryLock() == CInstanceLock::Result::Held;
            opensInside = m_link.m_openCalls;
            socketInside = OpcGetSocketState();
            dialog->OnExit();
        });
        CServerApp app;
        EXPECT_EQ(app.RunDialog({m_link, m_loader, m_time, m_time}, true), 0) << c.why;
        EXPECT_TRUE(heldInside) << c.why;
        EXPECT_EQ(opensInside, 1) << c.why;
        EXPECT_EQ(socketInside, OpcSocketState::Serving) << c.why;
        CInstanceLock after(m_folder.Path(), CInstanceLock::On::Folder);
        EXPECT_EQ(after.TryLock(), CInstanceLock::Result::Taken) << c.why;
        OpcShutdown();
        // The leftover may be a folder, a file or nothing. Each call removes only its own kind,
        // and the failure of the other is ignored.
        rmdir(lockFile.c_str());
        unlink(lockFile.c_str());
    }
}

}  // namespace
