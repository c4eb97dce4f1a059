#pragma once
// The server program: starts the toolkit, acts on "RegServer" / "UnregServer" (they write or
// remove the registration data and end the program), or runs the main window until its exit
// button, a logout or SIGTERM ends it. Every way out stops the service before the toolkit
// shuts down.
#include <string>

#include "opcserver/CPollService.h"

class CServerDlg;

class CServerApp {
  public:
    int Run(int argc, char** argv);
    // Qt's own texts in Chinese (message box buttons), when Qt's catalogue is installed.
    static void LoadToolkitTexts();
    // The lock that makes one server the only one of its program folder: the servers of one
    // folder share its ini file and its serial line. It lives beside the program, where no
    // clean-up of the runtime folder reaches it.
    static std::string GatePath();
    // Runs the main window on the parts while this process holds the program folder's lock,
    // taken before the serial line or the socket is touched. Without it (another server of
    // the folder holds it, or it cannot be made) the program says why and ends; so it does
    // when another server of the user answers on the socket.
    int RunDialog(CPollService::Parts parts, bool useTray);

  private:
    void CatchTermination();
    int RunSwitch(bool registering);

    CServerDlg* m_dialog = nullptr;  // while the main window runs
    bool m_terminated = false;       // SIGTERM or SIGINT came
};
