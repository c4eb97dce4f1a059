/*
 * Opens a pseudo-terminal pair in raw mode, publishes its slave under a port name as a symbolic
 * link, and leaves the clean-up, also after a failed Open, to the destructor.
 */
#include "recsim/CPseudoTerminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

CPseudoTerminal::~CPseudoTerminal() {
    if (!m_linkPath.empty()) {
        unlink(m_linkPath.c_str());
    }
    if (m_slave >= 0) {
        close(m_slave);
    }
    if (m_master >= 0) {
        close(m_master);
    }
}

bool CPseudoTerminal::Open() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof(name)) != 0) {
        return false;
    }
    m_slavePath = name;
    // Holding the slave open here keeps the master from reporting a hang-up when the program at
    // the other end closes it.
    m_slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (m_slave < 0 || tcgetattr(m_slave, &tio) != 0) {
        return false;
    }
    // Echo and line-end translation would alter binary frames.
    cfmakeraw(&tio);
    if (tcsetattr(m_slave, TCSANOW, &tio) != 0) {
        return false;
    }
    return fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK) == 0;
}

bool CPseudoTerminal::MakePortLink(const std::string& folder, const std::string& comName) {
    const std::string ports = folder + "ports";
    mkdir(ports.c_str(), 0755);
    const std::string link = ports + "/" + comName;
    struct stat info {};
    // lstat looks at the link itself, so a dangling one is found and replaced; anything that is
    // not a link is left alone and fails the call.
    if (lstat(link.c_str(), &info) == 0 && (!S_ISLNK(info.st_mode) || unlink(link.c_str()) != 0)) {
        return false;
    }
    if (symlink(m_slavePath.c_str(), link.c_str()) != 0) {
        return false;
    }
    m_linkPath = link;
    return true;
}

void CPseudoTerminal::ReleaseExclusive() {
    if (m_slave >= 0) {
        ioctl(m_slave, TIOCNXCL);
    }
}
