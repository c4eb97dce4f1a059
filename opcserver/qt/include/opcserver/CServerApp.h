#pragma once
// The server program: starts the toolkit, acts on "RegServer" / "UnregServer" (they write or
// remove the registration data and end the program), or runs the main window until its exit
// button, a logout or SIGTERM ends it. Every way out stops the service before the toolkit
// shuts down.
class CServerApp {
  public:
    int Run(int argc, char** argv);
    // Qt's own texts in Chinese (message box buttons), when Qt's catalogue is installed.
    static void LoadToolkitTexts();

  private:
    int RunSwitch(bool registering);
    int RunDialog();
};
