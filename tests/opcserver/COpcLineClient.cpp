/*
 * Speaks the line protocol over a Unix stream socket. Reads go through ReadLine, which cuts lines
 * out of m_pending, so bytes received past one line wait there for the next call. Ask and
 * NextWatch queue lines starting with "* " in m_watches, and NextWatch hands out the oldest first.
 * NextLine bypasses that sorting and returns whatever line comes next.
 */
#include "COpcLineClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

COpcLineClient::~COpcLineClient() {
    if (m_fd >= 0)
        close(m_fd);
}

bool COpcLineClient::Connect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is never written, so the path stays terminated;
    // a longer one is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // After a failed connect the descriptor stays in m_fd, and the destructor closes it.
    if (m_fd < 0 || connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    return ReadLine(&m_greeting, 5000);
}

std::vector<std::string> COpcLineClient::Ask(const std::string& line, int timeoutMs) {
    const std::string sent = line + "\n";
    if (send(m_fd, sent.data(), sent.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(sent.size()))
        return {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::string> answer;
    std::string got;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // A negative timeoutMs puts the deadline in the past, so the deadline counts only for
        // limits of 0 or more.
        if (timeoutMs >= 0 && left <= 0)
            return {};
        if (!ReadLine(&got, timeoutMs < 0 ? -1 : static_cast<int>(left)))
            return {};
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (got.rfind("* ", 0) == 0) {
            m_watches.push_back(got);
            continue;
        }
        answer.push_back(got);
        if (got == "ok" || got.rfind("error: ", 0) == 0)
            return answer;
    }
}

std::string COpcLineClient::NextLine(int timeoutMs) {
    std::string line;
    return ReadLine(&line, timeoutMs) ? line : std::string();
}

std::string COpcLineClient::NextWatch(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_watches.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        std::string got;
        if (left <= 0 || !ReadLine(&got, static_cast<int>(left)))
            return {};
        // Lines that are not reports are dropped here, so no answer should be outstanding.
        if (got.rfind("* ", 0) == 0)
            m_watches.push_back(got);
    }
    std::string report = m_watches.front();
    m_watches.pop_front();
    return report;
}

std::string COpcLineClient::WatchFor(const std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Reports passed over use up the same time limit; once it is spent, the empty report ends
        // the loop.
        const std::string report = left > 0 ? NextWatch(static_cast<int>(left)) : std::string();
        if (report.empty() || report.find(text) != std::string::npos)
            return report;
    }
}

bool COpcLineClient::ReadLine(std::string* line, int timeoutMs) {
    for (;;) {
        // A buffered line is handed out before the socket is polled: "ok\nFT" gives "ok" at once
        // and keeps "FT" until its newline comes.
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            *line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return true;
        }
        pollfd fd{m_fd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(got));
    }
}
