#include "CKroApp.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QScreen>
#include <clocale>

#include "CMainFrame.h"
#include "CTitleKeeper.h"
#include "ToolkitLanguage.h"
#include "app/CommandLine.h"
#include "app/InstanceNames.h"
#include "lang/Resources.h"
#include "platform/ProgramSettings.h"

namespace {
// How long a second start tries to reach a running instance that may still be starting.
constexpr int kHandOverTimeoutMs = 5000;
}  // namespace

CKroApp::CKroApp(int& argc, char** argv)
    : QApplication(argc, argv), m_instanceLock(InstanceLockPath()) {
    // Qt has set the locale from the environment; numbers are always read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    new CTitleKeeper(this);
    m_arguments.assign(argv + 1, argv + argc);  // what Qt left of the command line
}

CKroApp::~CKroApp() = default;

namespace {

QPrinter*& PrinterSlot() {
    static QPrinter* printer = [] {
        auto* made = new QPrinter(QPrinter::HighResolution);  // lives as long as the program
        made->setResolution(600);
        // A file has no unprintable border, a printer has a few millimetres: a page that fills
        // the printable area to its edges would lose its outer labels on paper.
        made->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return made;
    }();
    return printer;
}

}  // namespace

QPrinter& CKroApp::Printer() {
    return *PrinterSlot();
}

void CKroApp::RenewPrinter() {
    const QPrinter& old = Printer();
    auto* fresh = new QPrinter(QPrinter::HighResolution);  // lives as long as the program
    fresh->setResolution(old.resolution());
    fresh->setPrinterName(old.printerName());
    fresh->setOutputFormat(old.outputFormat());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    PrinterSlot() = fresh;
}

void CKroApp::SetPrintOrientation(int orientation) {
    if (orientation == 1)
        Printer().setPageOrientation(QPageLayout::Portrait);
    else if (orientation == 2)
        Printer().setPageOrientation(QPageLayout::Landscape);
}

bool CKroApp::InitInstance(const std::function<void(CMainFrame&)>& registerViews) {
    SetInterfaceLanguage(ReadLanguageSetting());
    if (!LoadLanguageLibrary(GetInterfaceLanguage()))
        return false;  // no texts exist to say so
    ApplyLanguageToToolkit(GetInterfaceLanguage());

    const std::string file =
        CommandLineFile(m_arguments, QFile::encodeName(QDir::currentPath()).toStdString());
    if (m_instanceLock.TryLock() == CInstanceLock::Result::Held) {
        HandOver(file);
        return false;
    }
    setOrganizationName("Halvorn Kro");

    m_frame = std::make_unique<CMainFrame>();
    if (!m_frame->Create())
        return false;
    if (registerViews)
        registerViews(*m_frame);
    connect(&m_handOver, &CHandOverServer::reopenRequested, m_frame.get(),
            &CMainFrame::OnReopenRequest);
    m_handOver.Listen(QFile::decodeName(QByteArray::fromStdString(HandOverSocketPath())));
    // The maximised state is the window manager's; without one the frame still fills the screen.
    m_frame->setGeometry(m_frame->screen()->availableGeometry());
    m_frame->showMaximized();
    m_frame->setAcceptDrops(true);
    if (!file.empty())
        m_frame->OpenFile(QFile::decodeName(QByteArray::fromStdString(file)));
    return true;
}

// Another instance runs: it opens what "LastDir" holds, the file given here or, without one,
// the file it opened last.
void CKroApp::HandOver(const std::string& file) {
    if (!file.empty())
        WriteLastDir(file);
    CHandOverServer::Send(QFile::decodeName(QByteArray::fromStdString(HandOverSocketPath())),
                          kHandOverTimeoutMs);
}
