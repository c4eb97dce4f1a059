#pragma once
// A pseudo-terminal in raw mode: the simulator works on the master side, the program under
// test opens the slave as its serial port. The slave stays open here too, so the line
// lives on while the program closes and reopens its port.
#include <string>

class CPseudoTerminal {
  public:
    CPseudoTerminal() = default;
    ~CPseudoTerminal();
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    bool Open();
    int MasterFd() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }
    // Makes "ports/<comName>" in the folder (with trailing '/') a link to the slave; a link
    // left there before is replaced, anything else there fails. Removed again at destruction.
    bool MakePortLink(const std::string& folder, const std::string& comName);
    // Takes back the exclusive mark a program put on the line: on a pseudo-terminal it
    // outlives the program that set it, so a program killed while it held the line would
    // lock out the next one until the simulator restarts.
    void ReleaseExclusive();

  private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::string m_linkPath;
};
