/*
 * Runs one thread that waits on three descriptors at once: the terminal's master for frames, a
 * pipe for the stop request and the inotify watch for closes of the slave. Gathered bytes become
 * frames, each frame goes to the simulators in turn, and their answers are written before the next
 * frame is read. Delays for faults are slept on this same thread, so they hold up the whole line
 * and also Stop.
 */
#include "recsim/CSimServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// An RTU frame ends when the line stays quiet this long (the link writes a frame at once).
constexpr int kRtuFrameGapMs = 5;

}  // namespace

CSimServer::CSimServer(CRecorderSim& sim) : m_sims{&sim} {}

CSimServer::CSimServer(std::vector<CRecorderSim*> sims) : m_sims(std::move(sims)) {}

CSimServer::~CSimServer() {
    Stop();
}

bool CSimServer::Start() {
    if (!m_terminal.Open() || pipe2(m_wake, O_CLOEXEC) != 0) {
        return false;
    }
    // Needs the slave path from Open, and must set its descriptor before the thread starts to read
    // it.
    WatchCloses();
    m_thread = std::thread(&CSimServer::Run, this);
    return true;
}

void CSimServer::Stop() {
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!write(m_wake[1], &stop, 1);
        // The descriptors are closed only after the join, as the thread still polls them. Setting
        // them to -1 makes a second Stop harmless.
        m_thread.join();
    }
    for (int* fd : {&m_wake[0], &m_wake[1], &m_closes}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

// Without the watch (no inotify) the line works as before; only a killed program's
// exclusive mark then stays until the simulator restarts.
void CSimServer::WatchCloses() {
    m_closes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_closes >= 0 &&
        inotify_add_watch(m_closes, SlavePath().c_str(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        close(m_closes);
        m_closes = -1;
    }
}

void CSimServer::ReleaseAfterClose() {
    alignas(inotify_event) char events[1024];
    // The events themselves do not matter, but they must be drained or poll would report them
    // again at once; the non-blocking read ends the loop.
    while (read(m_closes, events, sizeof(events)) > 0) {
    }
    m_terminal.ReleaseExclusive();
}

bool CSimServer::MakePortLink(const std::string& folder, const std::string& comName) {
    return m_terminal.MakePortLink(folder, comName);
}

void CSimServer::Run() {
    std::vector<uint8_t> frame;
    for (;;) {
        // poll ignores a negative descriptor, so a missing close watch needs no special case.
        pollfd fds[3] = {
            {m_terminal.MasterFd(), POLLIN, 0}, {m_wake[0], POLLIN, 0}, {m_closes, POLLIN, 0}};
        // With no bytes gathered there is no frame to end, so the wait has no limit.
        const int ready = poll(fds, 3, frame.empty() ? -1 : kRtuFrameGapMs);
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if (fds[2].revents != 0) {
            ReleaseAfterClose();
            if (fds[0].revents == 0) {
                continue;
            }
        }
        if (ready == 0) {
            Serve(frame);  // the line fell quiet: an RTU frame is complete
            frame.clear();
            continue;
        }
        uint8_t buffer[512];
        // After an interrupted poll this runs without data; the master is non-blocking, so read
        // returns -1 and the loop adds nothing.
        const ssize_t got = read(m_terminal.MasterFd(), buffer, sizeof(buffer));
        for (ssize_t i = 0; i < got; ++i) {
            frame.push_back(buffer[i]);
            // The first byte decides: a byte 0x0A inside an RTU frame does not end it. Bytes after
            // the LF start the next frame.
            if (frame[0] == ':' && buffer[i] == '\n') {
                Serve(frame);
                frame.clear();
            }
        }
    }
}

void CSimServer::Serve(const std::vector<uint8_t>& frame) {
    bool answered = false;
    SimAnswer silence;  // what the observer hears when nobody answers
    for (CRecorderSim* sim : m_sims) {
        const SimAnswer answer = sim->Handle(frame);
        if (answer.bytes.empty()) {
            if (answer.fault.kind != SimFaultKind::None)
                silence = answer;
            continue;
        }
        answered = true;
        Answer(answer);
        if (m_observer)
            m_observer(frame, answer);
    }
    if (!answered && m_observer)
        m_observer(frame, silence);
}

void CSimServer::Answer(const SimAnswer& answer) {
    const std::vector<uint8_t>& bytes = answer.bytes;
    const int delay = answer.fault.delayMs;
    if (answer.fault.kind == SimFaultKind::LateReply) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        Send(bytes.data(), bytes.size());
    } else if (answer.fault.kind == SimFaultKind::SplitReply) {
        const size_t amount = answer.fault.amount;
        // An amount of 0, or one not shorter than the answer, splits it in half: 19 bytes go out
        // as 9 and 10.
        const size_t head = amount > 0 && amount < bytes.size() ? amount : bytes.size() / 2;
        Send(bytes.data(), head);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        Send(bytes.data() + head, bytes.size() - head);
    } else {
        Send(bytes.data(), bytes.size());
    }
}

// Writes may take only part of the bytes. When the terminal is full, this waits up to 100 ms for
// room and tries again; other errors drop the rest.
void CSimServer::Send(const uint8_t* bytes, size_t count) {
    size_t sent = 0;
    while (sent < count) {
        const ssize_t put = write(m_terminal.MasterFd(), bytes + sent, count - sent);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        pollfd pfd{m_terminal.MasterFd(), POLLOUT, 0};
        poll(&pfd, 1, 100);
    }
}
