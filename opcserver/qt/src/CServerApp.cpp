#include "opcserver/CServerApp.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <csignal>
#include <string>
#include <vector>

#include "acquisition/CSystemSleeper.h"
#include "opcserver/CModbusLink.h"
#include "opcserver/CServerDlg.h"
#include "opcserver/CStationPluginLoader.h"
#include "opcserver/CSystemFileClock.h"
#include "opcserver/ServerSwitch.h"
#include "opctoolkit/OpcToolkit.h"
#include "platform/CInstanceLock.h"
#include "platform/ProgramSettings.h"

namespace {

// Fixed: the class identifier is also the application identifier and the socket's name.
constexpr const char* kClassId = "{5D1A7C2E-93B4-4F61-8E0A-2C47B9D3F815}";

int g_termPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    (void)!write(g_termPipe[1], &byte, 1);
}

OpcServerInfo ServerInfo() {
    return {kClassId,       "Brimlet1.0",   "Pellaton Opc",
            "Pellaton Inc", "Pellaton Inc", GetProgramFolder() + "Pellaton"};
}

}  // namespace

int CServerApp::Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the window hides into the tray
    LoadToolkitTexts();
    CatchTermination();
    int result = 1;
    if (OpcInitialize(ServerInfo()) != 0) {
        const ServerSwitch which =
            ParseServerSwitch(std::vector<std::string>(argv + 1, argv + argc));
        if (which != ServerSwitch::None) {
            result = RunSwitch(which == ServerSwitch::Register);
        } else {
            CModbusLink link;
            CStationPluginLoader loader;
            CSystemFileClock clock;
            CSystemSleeper sleeper;
            result =
                RunDialog({link, loader, clock, sleeper}, QSystemTrayIcon::isSystemTrayAvailable());
        }
    }
    OpcShutdown();
    return result;
}

void CServerApp::LoadToolkitTexts() {
    // The program speaks Simplified Chinese only: so do Qt's own buttons (OK, Yes, No ...).
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;  // not installed: the buttons stay in English
}

int CServerApp::RunSwitch(bool registering) {
    const long result = registering ? OpcRegisterServer() : OpcUnregisterServer();
    if (result < 0)
        QMessageBox::warning(nullptr, QStringLiteral("Pellaton"),
                             registering ? QStringLiteral("RegisterServer Failed")
                                         : QStringLiteral("UnregisterServer Failed"));
    return result < 0 ? 1 : 0;
}

// SIGTERM and SIGINT are caught before anything exists that could be left behind: the main
// window ends as its exit button does; before it exists, an open message box is closed and
// the program ends without starting.
void CServerApp::CatchTermination() {
    if (pipe2(g_termPipe, O_CLOEXEC) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [this, notifier] {
        notifier->setEnabled(false);  // the first signal is enough
        m_terminated = true;
        if (m_dialog != nullptr)
            m_dialog->OnExit();
        else if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
}

std::string CServerApp::GatePath() {
    return GetProgramFolder();
}

int CServerApp::RunDialog(CPollService::Parts parts, bool useTray) {
    if (m_terminated)
        return 0;
    CInstanceLock gate(GatePath(), CInstanceLock::On::Folder);
    // A second start leaves the running server, its serial line and its socket alone.
    if (gate.TryLock() == CInstanceLock::Result::Held || OpcServerRunning()) {
        QMessageBox::information(nullptr, QStringLiteral("Pellaton"),
                                 QStringLiteral("Pellaton 已在运行!"));
        return 0;
    }
    CServerDlg dialog(parts, useTray);
    m_dialog = &dialog;
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &dialog, &CServerDlg::OnExit);
    if (!m_terminated)
        dialog.exec();
    m_dialog = nullptr;
    OpcStopServing();  // as the exit button does, when the window's loop never ran
    dialog.OnStopService();
    return 0;
}
