#include "opctoolkit/COpcSocketServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "opctoolkit/COpcSession.h"

namespace {

constexpr size_t kMaxLine = 4096;

bool SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t put = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        sent += static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

COpcSocketServer::COpcSocketServer(COPCCallback* callback, std::string path)
    : m_pCallback(callback), m_path(std::move(path)) {}

COpcSocketServer::~COpcSocketServer() {
    Stop();
}

bool COpcSocketServer::Start() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path || pipe2(m_wake, O_CLOEXEC) != 0)
        return false;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    unlink(m_path.c_str());  // a socket left by a server that died
    // Owner-only from its creation on: no other user may connect even for a moment.
    const mode_t oldMask = umask(0177);
    const bool bound = bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(oldMask);
    if (!bound || listen(m_listener, 16) != 0) {
        close(m_listener);
        m_listener = -1;
        return false;
    }
    m_acceptThread = std::thread(&COpcSocketServer::Accept, this);
    return true;
}

void COpcSocketServer::Stop() {
    if (m_wake[1] >= 0) {
        const char stop = 1;
        (void)!write(m_wake[1], &stop, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    for (Client& client : m_clients) {
        shutdown(client.fd, SHUT_RDWR);  // also ends a send to a client that reads no more
        client.thread.join();
        close(client.fd);
    }
    m_clients.clear();
    if (m_listener >= 0) {
        close(m_listener);
        m_listener = -1;
        unlink(m_path.c_str());
    }
    for (int& fd : m_wake) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void COpcSocketServer::JoinFinishedClients() {
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (!it->done) {
            ++it;
            continue;
        }
        it->thread.join();
        close(it->fd);
        it = m_clients.erase(it);
    }
}

void COpcSocketServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents == 0)
            continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        JoinFinishedClients();
        Client& client = m_clients.emplace_back();
        client.fd = fd;
        client.thread = std::thread(&COpcSocketServer::Serve, this, &client);
    }
}

void COpcSocketServer::Serve(Client* client) {
    Converse(client->fd);
    client->done = true;  // the descriptor is closed after the join, so Stop may shut it down
}

void COpcSocketServer::Converse(int fd) {
    COpcSession session(m_pCallback);
    std::string pending;
    bool open = SendAll(fd, "connected; type help\n");
    while (open) {
        const uint32_t period = session.WatchPeriodMs();
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = poll(fds, 2, period == 0 ? -1 : static_cast<int>(period));
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[1].revents != 0)
            break;
        if (fds[0].revents != 0) {
            char buffer[1024];
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(got));
            for (size_t end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n')) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line == "quit" || line == "quit\r") {
                    open = false;
                    break;
                }
                open = SendAll(fd, session.Execute(line)) && open;
            }
            if (open && pending.size() > kMaxLine) {
                SendAll(fd, "error: line too long\n");
                open = false;
            }
        }
        const std::string changes = session.TakeChanges();
        if (open && !changes.empty())
            open = SendAll(fd, changes);
    }
    // The descriptor stays open until the client's thread is joined: closed here, its number
    // could go to the next client before the join closed it a second time.
    shutdown(fd, SHUT_RDWR);
}
