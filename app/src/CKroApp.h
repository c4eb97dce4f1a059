#pragma once
// The application: language, single instance with the hand-over to a running instance, and
// the main frame.
#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CHandOverServer.h"
#include "platform/CInstanceLock.h"

class CMainFrame;
class QPrinter;

class CKroApp : public QApplication {
    Q_OBJECT
  public:
    CKroApp(int& argc, char** argv);
    ~CKroApp() override;

    // Start-up; false ends the program at once (no language library, or another instance
    // runs and has been handed the file).
    // registerViews lets the view libraries add their file loaders to the new main frame
    // before a file is opened.
    bool InitInstance(const std::function<void(CMainFrame&)>& registerViews = {});

    // The application's printer: every print and preview of every view goes through it, so
    // the choices made in one print dialog stay for the next. High resolution (600 dpi).
    static QPrinter& Printer();
    // A new application printer with the choices of the old one. A print whose writes failed
    // leaves its printer unable to write anything again (the PDF engine keeps its failed
    // stream). The old one stays alive: a dialog may still hold it.
    static void RenewPrinter();
    // Sets the printer's default orientation: 1 portrait, 2 landscape; other values change
    // nothing.
    static void SetPrintOrientation(int orientation);

  private:
    void HandOver(const std::string& file);

    std::vector<std::string> m_arguments;
    CInstanceLock m_instanceLock;
    CHandOverServer m_handOver;
    std::unique_ptr<CMainFrame> m_frame;
};
