#pragma once
// A program folder of the test's own: a temporary folder whose IO_Device is the plug-in
// folder of the build, made the process's program folder, removed again at the end.
#include <string>

class CProgramFolder {
  public:
    CProgramFolder();
    ~CProgramFolder();
    CProgramFolder(const CProgramFolder&) = delete;
    CProgramFolder& operator=(const CProgramFolder&) = delete;

    const std::string& Path() const { return m_path; }  // with a trailing '/'

  private:
    std::string m_path;
};
