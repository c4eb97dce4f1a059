#pragma once
// The application: language, single instance with the hand-over to a running instance, and
// the main frame.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "CHandOverServer.h"
#include "app/CInstanceLock.h"

class CMainFrame;

class CKroApp : public QApplication {
    Q_OBJECT
  public:
    CKroApp(int& argc, char** argv);
    ~CKroApp() override;

    // Start-up; false ends the program at once (no language library, or another instance
    // runs and has been handed the file).
    bool InitInstance();

  private:
    void HandOver(const std::string& file);

    std::vector<std::string> m_arguments;
    CInstanceLock m_instanceLock;
    CHandOverServer m_handOver;
    std::unique_ptr<CMainFrame> m_frame;
};
