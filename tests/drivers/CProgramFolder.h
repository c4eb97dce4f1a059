#pragma once
// A program folder of the test's own: a temporary folder whose IO_Device is the plug-in
// folder of the build, made the process's program folder, removed again at the end.
#include <string>

#include "TempFolder.h"

class CProgramFolder {
  public:
    CProgramFolder();

    const std::string& Path() const { return m_folder.Path(); }  // with a trailing '/'

  private:
    TempFolder m_folder;  // removes the IO_Device link, not what it names
};
