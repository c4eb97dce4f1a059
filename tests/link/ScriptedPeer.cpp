/*
 * Plays the far end of the line with one thread per prepared answer. AnswerNext starts the thread,
 * which collects a request and then writes the reply; Finish joins it and hands back the request.
 * Since the join comes before the request is read, no lock is needed.
 */
#include "ScriptedPeer.h"

#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Everything that arrives until the line has been quiet for 10 ms, waiting up to 2 s for
// the first byte.
std::vector<uint8_t> ReceiveBurst(int fd) {
    std::vector<uint8_t> bytes;
    int timeout = 2000;
    for (;;) {
        pollfd pfd{fd, POLLIN, 0};
        // A time-out or a poll error ends the burst with whatever has arrived, possibly nothing.
        if (poll(&pfd, 1, timeout) <= 0) {
            return bytes;
        }
        uint8_t buffer[256];
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got > 0) {
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        timeout = 10;
    }
}

}  // namespace

ScriptedPeer::ScriptedPeer(const std::string& folder) {
    if (!m_terminal.Open() || !m_terminal.MakePortLink(folder, "COM4")) {
        throw std::runtime_error("cannot open a pseudo-terminal");
    }
}

ScriptedPeer::~ScriptedPeer() {
    Finish();
}

void ScriptedPeer::AnswerNext(std::vector<uint8_t> reply) {
    // Assigning to a thread that is still joinable would terminate the program, so the previous
    // answer is finished first.
    Finish();
    m_thread = std::thread([this, reply = std::move(reply)] {
        m_request = ReceiveBurst(m_terminal.MasterFd());
        // Silence from the port gets no reply either.
        if (!m_request.empty() && !reply.empty()) {
            (void)!write(m_terminal.MasterFd(), reply.data(), reply.size());
        }
    });
}

std::vector<uint8_t> ScriptedPeer::Finish() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_request;
}

void ScriptedPeer::Send(const std::vector<uint8_t>& bytes) {
    if (!bytes.empty() && write(m_terminal.MasterFd(), bytes.data(), bytes.size()) < 0) {
        throw std::runtime_error("cannot write to the pseudo-terminal");
    }
}
