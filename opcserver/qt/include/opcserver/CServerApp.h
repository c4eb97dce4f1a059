#pragma once
// The server program: starts the toolkit, acts on "RegServer" / "UnregServer" (they write or
// remove the registration data and end the program), or runs the main window until its exit
// button, a logout or SIGTERM ends it. Every way out ends the socket's clients, then stops the
// service, before the toolkit shuts down.
#include <string>

#include "opcserver/CPollService.h"

class CServerDlg;

class CServerApp {
  public:
    int Run(int argc, char** argv);
    // Qt's own texts in Chinese (message box buttons), when Qt's catalogue is installed.
    static void LoadToolkitTexts();
    // The folder whose lock makes one server the only one of its program folder: the servers
    // of one folder share its ini file and its serial line. The lock is on the program folder
    // itself, opened for reading only: whoever runs the program meets it, whatever was left
    // in the folder and whoever may write there.
    static std::string GatePath();
    // Runs the main window on the parts while this process holds the program folder's lock,
    // taken before the serial line or the socket is touched. When another server of the folder
    // holds it, or another server of the user answers on the socket, the program says so and
    // ends. A lock that cannot be taken for another reason stops nothing.
    int RunDialog(CPollService::Parts parts, bool useTray);

  private:
    void CatchTermination();
    int RunSwitch(bool registering);

    CServerDlg* m_dialog = nullptr;  // while the main window runs
    bool m_terminated = false;       // SIGTERM or SIGINT came
};
