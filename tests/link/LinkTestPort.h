#pragma once
// A program folder of its own for one test, with "COMn" names pointing at pseudo-terminals,
// and serial parameters that keep the tests quick: at 57600 baud the time-outs stand as
// given (up to 500 ms for the first bytes, 20 ms of silence ending a reply).
#include <cstdint>
#include <string>

#include "TempFolder.h"
#include "settings/ComParam.h"

class LinkTestPort {
  public:
    LinkTestPort();  // makes the folder the program folder

    const std::string& Folder() const { return m_folder.Path(); }
    static _tagComParam Param(const char* port, uint8_t station, int32_t retries);

  private:
    TempFolder m_folder;
};
