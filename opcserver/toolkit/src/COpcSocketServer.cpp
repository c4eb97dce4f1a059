#include "opctoolkit/COpcSocketServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "opctoolkit/COpcSession.h"
#include "opctoolkit/PrivateFolder.h"

namespace {

// Out of descriptors, the accepting thread waits this long for a client to end before it
// tries again (a finished client wakes it at once).
constexpr int kBackOffMs = 200;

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

// A refusal goes out without waiting: the client may never read it.
void Refuse(int fd, const std::string& line) {
    (void)!send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
}

uint64_t SteadyMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

pid_t PeerProcess(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
}

// The length of the first line of the text, its '\n' not counted; the whole text when it holds
// no '\n' yet.
size_t FirstLineLength(const std::string& text) {
    return std::min(text.find('\n'), text.size());
}

bool TooFewDescriptors(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

COpcSocketServer::COpcSocketServer(COPCCallback* callback, std::string path, size_t maxClients,
                                   size_t maxPerProcess)
    : m_pCallback(callback),
      m_path(std::move(path)),
      m_maxClients(maxClients),
      m_maxPerProcess(maxPerProcess) {}

COpcSocketServer::~COpcSocketServer() {
    Stop();
}

bool COpcSocketServer::Start() {
    if (m_state == OpcSocketState::Serving)
        return true;
    m_stopping = false;
    const OpcSocketState state = Listen();
    if (state != OpcSocketState::Serving) {
        Stop();
        m_state = state;
        return false;
    }
    m_state = state;
    m_acceptThread = std::thread(&COpcSocketServer::Accept, this);
    return true;
}

OpcSocketState COpcSocketServer::Listen() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path)
        return OpcSocketState::Failed;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    m_folder = PreparePrivateFolder(std::filesystem::path(m_path).parent_path().string());
    if (m_folder != FolderCheck::Ready)
        return OpcSocketState::FolderRefused;
    // The lock decides which server owns the socket: a socket found by its holder was left by
    // a server that ended, one found by anyone else is alive and stays.
    m_lock = open((m_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0)
        return OpcSocketState::Failed;
    if (flock(m_lock, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? OpcSocketState::InUse : OpcSocketState::Failed;
    m_finished = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_finished < 0 || pipe2(m_wake, O_CLOEXEC) != 0)
        return OpcSocketState::Failed;
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return OpcSocketState::Failed;
    unlink(m_path.c_str());
    // Owner-only from its creation on: no other user may connect even for a moment.
    const mode_t oldMask = umask(0177);
    const bool bound = bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    umask(oldMask);
    if (!bound || listen(m_listener, 16) != 0)
        return OpcSocketState::Failed;
    return OpcSocketState::Serving;
}

void COpcSocketServer::Stop() {
    m_stopping = true;
    if (m_wake[1] >= 0) {
        const char stop = 1;
        (void)!write(m_wake[1], &stop, 1);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    for (const Waiting& connection : m_waiting)
        close(connection.fd);
    m_waiting.clear();
    for (Client& client : m_clients)
        client.cancel = true;  // every listing gives up at once, not one after another
    for (Client& client : m_clients) {
        shutdown(client.fd, SHUT_RDWR);  // also ends a send to a client that reads no more
        client.thread.join();
        close(client.fd);
    }
    m_clients.clear();
    if (m_listener >= 0) {
        close(m_listener);
        m_listener = -1;
        if (m_state == OpcSocketState::Serving)
            unlink(m_path.c_str());
    }
    for (int* fd : {&m_wake[0], &m_wake[1], &m_finished, &m_lock}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    m_state = OpcSocketState::Stopped;
}

void COpcSocketServer::JoinFinishedClients() {
    uint64_t count = 0;
    (void)!read(m_finished, &count, sizeof count);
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

void COpcSocketServer::WatchClients(std::vector<pollfd>* fds, std::vector<Client*>* watched) {
    watched->clear();
    for (Client& client : m_clients) {
        if (!client.cancel) {
            fds->push_back({client.fd, 0, 0});
            watched->push_back(&client);
        }
    }
}

void COpcSocketServer::CancelHungUp(const std::vector<pollfd>& fds,
                                    const std::vector<Client*>& watched) {
    const size_t first = fds.size() - watched.size();
    for (size_t i = 0; i < watched.size(); ++i) {
        if (fds[first + i].revents != 0)
            watched[i]->cancel = true;  // a listing nobody can read any more gives up
    }
}

COpcSocketServer::Woken COpcSocketServer::Wait(int listener, int timeoutMs) {
    std::vector<pollfd> fds = {
        {m_wake[0], POLLIN, 0}, {m_finished, POLLIN, 0}, {listener, POLLIN, 0}};
    constexpr size_t kFirstWaiting = 3;
    for (const Waiting& connection : m_waiting)
        fds.push_back({connection.fd, 0, 0});  // a hang-up is reported all the same
    std::vector<Client*> watched;
    WatchClients(&fds, &watched);
    if ((poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) || fds[0].revents != 0)
        return Woken::Stop;
    CancelHungUp(fds, watched);
    DropHungUpWaiting(fds, kFirstWaiting);
    return fds[2].revents != 0 ? Woken::NewClient : Woken::Other;
}

void COpcSocketServer::DropHungUpWaiting(const std::vector<pollfd>& fds, size_t first) {
    size_t at = first;
    std::erase_if(m_waiting, [&fds, &at](const Waiting& connection) {
        const bool gone = fds[at++].revents != 0;
        if (gone)
            close(connection.fd);
        return gone;
    });
}

void COpcSocketServer::Accept() {
    bool backOff = false;
    for (;;) {
        JoinFinishedClients();
        AdmitWaiting();
        // Out of descriptors, the listener is left alone until a client ends or a moment has
        // passed: the waiting connection would make it ready again at once.
        const Woken woken = Wait(backOff ? -1 : m_listener, backOff ? kBackOffMs : -1);
        if (woken == Woken::Stop)
            return;
        backOff = false;
        if (woken != Woken::NewClient)
            continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            Admit(fd);
        else
            backOff = TooFewDescriptors(errno);
    }
}

void COpcSocketServer::Admit(int fd) {
    CancelGoneClients();
    const Waiting connection = {fd, PeerProcess(fd)};
    // Only as many connections wait as the slots of cancelled clients can serve once those have
    // ended: the live clients and the connections waiting already come first, of every process
    // and of its own. The rest could never be served from the queue.
    const Held ahead = LiveAndWaiting(connection.peer);
    if (Refused(ahead)) {
        Refuse(fd, Refusal(ahead));
        return;
    }
    m_waiting.push_back(connection);
    AdmitWaiting();
}

void COpcSocketServer::AdmitWaiting() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (WaitsForRoom(it->peer)) {
            ++it;
            continue;
        }
        StartServing(*it);
        it = m_waiting.erase(it);
    }
}

std::string COpcSocketServer::Refusal(const Held& held) const {
    if (held.all >= m_maxClients)
        return "error: too many clients (at most " + std::to_string(m_maxClients) +
               "); try again later\n";
    return "error: too many clients of one process (at most " + std::to_string(m_maxPerProcess) +
           "); try again later\n";
}

void COpcSocketServer::StartServing(const Waiting& connection) {
    Client& client = m_clients.emplace_back();
    client.fd = connection.fd;
    client.peer = connection.peer;
    try {
        client.thread = std::thread(&COpcSocketServer::Serve, this, &client);
    } catch (const std::system_error&) {
        m_clients.pop_back();
        Refuse(connection.fd, "error: the server is out of threads; try again later\n");
    }
}

// Closed at both ends: the peer can neither send nor read. Its thread carries out at most the
// line in hand or the next one unread (a listing gives up once cancelled), since the answer's
// send then fails at once. A peer that only stopped sending may still read its answers, and
// keeps its slot.
bool COpcSocketServer::PeerHasGone(Client& client) {
    pollfd hangUp = {client.fd, 0, 0};
    return poll(&hangUp, 1, 0) == 1 && (hangUp.revents & POLLHUP) != 0;
}

void COpcSocketServer::CancelGoneClients() {
    for (Client& client : m_clients) {
        if (!client.cancel && PeerHasGone(client))
            client.cancel = true;
    }
}

bool COpcSocketServer::WaitsForRoom(pid_t peer) const {
    return Refused(HeldBy(peer, true));
}

COpcSocketServer::Held COpcSocketServer::HeldBy(pid_t peer, bool countCancelled) const {
    Held held;
    for (const Client& client : m_clients) {
        if (client.cancel && !countCancelled)
            continue;
        ++held.all;
        held.ofPeer += client.peer == peer ? 1 : 0;
    }
    return held;
}

COpcSocketServer::Held COpcSocketServer::LiveAndWaiting(pid_t peer) const {
    Held held = HeldBy(peer, false);
    held.all += m_waiting.size();
    held.ofPeer += static_cast<size_t>(std::ranges::count(m_waiting, peer, &Waiting::peer));
    return held;
}

bool COpcSocketServer::Refused(const Held& held) const {
    return held.all >= m_maxClients || held.ofPeer >= m_maxPerProcess;
}

void COpcSocketServer::Serve(Client* client) {
    Converse(*client);
    client->done = true;  // the descriptor is closed after the join, so Stop may shut it down
    const uint64_t one = 1;
    (void)!write(m_finished, &one, sizeof one);
}

void COpcSocketServer::Converse(Client& client) {
    const int fd = client.fd;
    COpcSession session(m_pCallback, &client.cancel);
    std::string pending;
    bool open = SendAll(fd, "connected; type help\n");
    while (open && !m_stopping) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = poll(fds, 2, session.MsToNextReport(SteadyMs()));
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[1].revents != 0)
            break;
        if (fds[0].revents != 0) {
            char buffer[1024];
            const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(got));
            // A line too long stops the loop, complete or not: the cap is the same however the
            // line was split on its way.
            for (size_t end = pending.find('\n');
                 end != std::string::npos && end <= kMaxLine && open && !m_stopping;
                 end = pending.find('\n')) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line == "quit" || line == "quit\r") {
                    open = false;
                    break;
                }
                open = SendAll(fd, session.Execute(line));
            }
            if (open && FirstLineLength(pending) > kMaxLine) {
                SendAll(fd, "error: line longer than " + std::to_string(kMaxLine) + " bytes\n");
                open = false;
            }
        }
        const std::string changes = session.TakeChanges(SteadyMs());
        if (open && !changes.empty())
            open = SendAll(fd, changes);
    }
    // The descriptor stays open until the client's thread is joined: closed here, its number
    // could go to the next client before the join closed it a second time.
    shutdown(fd, SHUT_RDWR);
}
