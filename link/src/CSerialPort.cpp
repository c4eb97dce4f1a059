#include "link/CSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>

#include "link/CLinkSleeper.h"
#include "link/ModbusFrames.h"
#include "platform/ProgramSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

speed_t SpeedFor(int32_t baudrate) {
    switch (baudrate) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

// A failure to set the line is not reported, as with the line settings of any port. DTR and
// RTS, which the system raises at open, are dropped and stay off: the recorders' line is
// run without them (a pseudo-terminal has no such lines, and the call just fails there).
void ConfigureLine(int fd, int32_t baudrate, int32_t parity) {
    termios current{};
    if (tcgetattr(fd, &current) == 0) {
        const termios wanted = CSerialPort::LineSettings(current, baudrate, parity);
        tcsetattr(fd, TCSANOW, &wanted);
    }
    const int controlLines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &controlLines);
}

// A deadline this far out is as good as none; it keeps the clock arithmetic in range.
constexpr int64_t kLongestWaitMs = std::numeric_limits<int32_t>::max();

Clock::time_point DeadlineAfter(int64_t milliseconds) {
    return Clock::now() + std::chrono::milliseconds(std::min(milliseconds, kLongestWaitMs));
}

int RemainingMs(Clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30));
}

// Waits for the descriptor to become ready for the given event until the deadline
// (none: no limit). False on time-out, hang-up, error or a readable wake descriptor.
bool WaitReady(int fd, int wake, short event, const Clock::time_point* deadline) {
    for (;;) {
        const int timeout = deadline != nullptr ? RemainingMs(*deadline) : -1;
        if (timeout == 0) {
            return false;
        }
        pollfd pfd[2] = {{fd, event, 0}, {wake, POLLIN, 0}};
        const int ready = poll(pfd, wake >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0 && pfd[1].revents == 0 && (pfd[0].revents & event) != 0;
    }
}

// Reads into buffer from position `received` up to position `limit`: the read ends when the
// buffer is full, when the line stays silent for the interval after a byte of this read
// (interval 0: not used), at the total limit (negative: none), or, with stopAtException, as
// soon as the buffer holds a complete exception reply. Returns the new position.
int ReadTimed(int fd, int wake, uint8_t* buffer, int received, int limit, int32_t intervalMs,
              int64_t totalMs, bool stopAtException) {
    const Clock::time_point totalEnd = DeadlineAfter(totalMs);
    const int start = received;
    while (received < limit && !(stopAtException && IsExceptionFrame(buffer, received))) {
        Clock::time_point deadline = totalEnd;
        const bool intervalRuns = intervalMs > 0 && received > start;
        if (intervalRuns) {
            const Clock::time_point silenceEnd =
                Clock::now() + std::chrono::milliseconds(intervalMs);
            deadline = totalMs >= 0 ? std::min(totalEnd, silenceEnd) : silenceEnd;
        }
        const bool limited = totalMs >= 0 || intervalRuns;
        if (!WaitReady(fd, wake, POLLIN, limited ? &deadline : nullptr)) {
            break;
        }
        const ssize_t got = read(fd, buffer + received, static_cast<size_t>(limit - received));
        if (got > 0) {
            received += static_cast<int>(got);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
    return received;
}

// Takes back an earlier Interrupt.
void ClearWake(int wake) {
    eventfd_t count = 0;
    if (wake >= 0) {
        eventfd_read(wake, &count);
    }
}

bool IsCharacterDevice(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && isatty(fd) == 1;
}

}  // namespace

CSerialPort::CSerialPort()
    : m_hComm(kInvalidHandle),
      m_szPortName{},
      m_nBaudrate(0),
      m_Timeouts{},
      m_hWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CSerialPort::~CSerialPort() {
    Close();
    if (m_hWake >= 0) {
        close(m_hWake);
    }
}

termios CSerialPort::LineSettings(termios line, int32_t baudrate, int32_t parity) {
    cfmakeraw(&line);
    line.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    line.c_cflag &= ~(CSTOPB | CRTSCTS | PARENB | PARODD);
    line.c_cflag |= CLOCAL | CREAD | CS8;
    if (parity == 1) {
        line.c_cflag |= PARENB | PARODD;
    } else if (parity == 2) {
        line.c_cflag |= PARENB;
    }
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    const speed_t speed = SpeedFor(baudrate);
    if (speed != B0) {
        cfsetispeed(&line, speed);
        cfsetospeed(&line, speed);
    }
    return line;
}

int CSerialPort::ComNumber(const char* name) {
    if (name == nullptr || strncasecmp(name, "COM", 3) != 0) {
        return 0;
    }
    const char* digits = name + 3;
    const size_t count = strlen(digits);
    if (count == 0 || count > 4 || digits[0] == '0' || strspn(digits, "0123456789") != count) {
        return 0;
    }
    return atoi(digits);
}

std::string CSerialPort::DevicePath(const char* name) {
    const int number = ComNumber(name);
    if (number == 0) {
        return {};
    }
    // snprintf, not std::to_string: the plug-ins that compile this must stay unloadable.
    char linkName[16];
    snprintf(linkName, sizeof(linkName), "ports/COM%d", number);
    const std::string link = GetProgramFolder() + linkName;
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0) {
        return link;
    }
    char device[24];
    snprintf(device, sizeof(device), "/dev/ttyS%d", number - 1);
    return device;
}

int32_t CSerialPort::Open(const char* name, int32_t baudrate, int32_t parity, int32_t readInterval,
                          int32_t readConstant, int32_t readMultiplier, int32_t writeConstant,
                          int32_t writeMultiplier) {
    Close();
    ClearWake(m_hWake);
    SetPortName(name);
    m_nBaudrate = baudrate;
    const std::string path = DevicePath(name);
    if (parity < 0 || parity > 2 || path.empty()) {
        return kInvalidHandle;
    }
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return kInvalidHandle;
    }
    // The lock keeps out every other user of the port; only then is the line marked
    // exclusive, so a failed open never leaves the mark on somebody else's port.
    if (!IsCharacterDevice(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        close(fd);
        return kInvalidHandle;
    }
    m_Timeouts = CPortTimeouts::Scaled(baudrate, readInterval, readConstant, readMultiplier,
                                       writeConstant, writeMultiplier);
    ConfigureLine(fd, baudrate, parity);
    m_hComm = fd;
    return fd;
}

int32_t CSerialPort::Close() {
    if (m_hComm == kInvalidHandle) {
        return 0;
    }
    ioctl(m_hComm, TIOCNXCL);
    close(m_hComm);
    m_hComm = kInvalidHandle;
    return 1;
}

bool CSerialPort::IsHungUp() const {
    if (m_hComm == kInvalidHandle) {
        return false;
    }
    pollfd pfd = {m_hComm, 0, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP) != 0;
}

void CSerialPort::SetPortName(const char* name) {
    memset(m_szPortName, 0, sizeof(m_szPortName));
    if (name != nullptr) {
        strncpy(m_szPortName, name, sizeof(m_szPortName) - 1);
    }
}

int32_t CSerialPort::Write(const uint8_t* bytes, int32_t count) {
    if (m_hComm == kInvalidHandle || count <= 0) {
        return 0;
    }
    tcflush(m_hComm, TCIFLUSH);
    const int64_t totalMs = m_Timeouts.WriteTotal(count);
    const Clock::time_point deadline = DeadlineAfter(totalMs);
    int32_t written = 0;
    while (written < count) {
        const ssize_t put = write(m_hComm, bytes + written, static_cast<size_t>(count - written));
        if (put > 0) {
            written += static_cast<int32_t>(put);
        } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        } else if (!WaitReady(m_hComm, m_hWake, POLLOUT, totalMs >= 0 ? &deadline : nullptr)) {
            break;
        }
    }
    return written;
}

int32_t CSerialPort::Read(uint8_t* destination, int32_t capacity) {
    if (m_hComm == kInvalidHandle) {
        return 0;
    }
    uint8_t reply[kReplyCapacity];
    const int32_t interval = m_Timeouts.nReadInterval;
    const int head =
        ReadTimed(m_hComm, m_hWake, reply, 0, 5, interval, m_Timeouts.ReadTotal(5), false);
    if (head < 5) {
        return 0;
    }
    const int received = ReadTimed(m_hComm, m_hWake, reply, 5, kReplyCapacity, interval,
                                   m_Timeouts.ReadTotal(kQueueSize), true);
    const int32_t stored = std::min<int32_t>(received, std::max<int32_t>(capacity, 0));
    memcpy(destination, reply, static_cast<size_t>(stored));
    return stored;
}

void CSerialPort::Pause(uint32_t milliseconds) const {
    CLinkSleeper::Sleep(milliseconds, m_hWake);
}

void CSerialPort::Interrupt() const {
    if (m_hWake >= 0) {
        eventfd_write(m_hWake, 1);
    }
}

void CSerialPort::ClearInterrupt() const {
    ClearWake(m_hWake);
}
