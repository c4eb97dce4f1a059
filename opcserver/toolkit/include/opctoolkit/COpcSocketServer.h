#pragma once
// Serves a callback's clients on a Unix stream socket: one thread accepts, one thread a
// client runs its COpcSession line by line and, between lines, reports its watched items at
// their update periods. The socket lives in a folder only the user may write (PrivateFolder);
// a lock file beside it makes one server its owner, so a running server's socket is never
// taken over. What a client can cost is bounded: the number of clients at once and of one
// client process (the peer the socket names; more are refused with a line), so that no one
// process holds every slot, the length of a line however it arrives, and what COpcSession
// allows per line. The accepting thread watches every client for its peer hanging up: such a
// client is cancelled at once (a listing gives up between two entries) and, as every client,
// joined once it has ended. A new client is judged with the slots of the cancelled clients still
// counted, so threads stay within the limits; when only those slots stand in its way it waits
// until enough of them have ended, not for all of them: a client that closes and connects again
// at once is served. It waits apart, and only while the slots of cancelled clients can serve it
// once they have ended: the live clients and the connections waiting before it, of every process
// and of its own, leave it a slot and a place in its process's share, else it is refused at once.
// It is closed when it hangs up meanwhile: the accepting thread never waits for a client's thread
// to end, and goes on watching for hang-ups and serving the new clients that have room. Running
// out of descriptors makes the accepting thread wait for one to be freed instead of spinning.
// Stop ends every client at once and joins every thread.
#include <poll.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "opctoolkit/OpcSocketState.h"
#include "opctoolkit/PrivateFolder.h"

class COPCCallback;

class COpcSocketServer {
  public:
    static constexpr size_t kMaxClients = 64;
    static constexpr size_t kMaxClientsPerProcess = kMaxClients / 4;
    static constexpr size_t kMaxLine = 4096;  // bytes before the line's '\n'

    COpcSocketServer(COPCCallback* callback, std::string path, size_t maxClients = kMaxClients,
                     size_t maxPerProcess = kMaxClientsPerProcess);
    ~COpcSocketServer();
    COpcSocketServer(const COpcSocketServer&) = delete;
    COpcSocketServer& operator=(const COpcSocketServer&) = delete;

    // Creates the socket (owner-only) and starts accepting; false when it cannot (State says
    // why).
    bool Start();
    void Stop();
    const std::string& Path() const { return m_path; }
    OpcSocketState State() const { return m_state; }
    // Why the socket's folder was refused (Ready when it was not).
    FolderCheck Folder() const { return m_folder; }

  private:
    struct Client {
        int fd = -1;
        pid_t peer = 0;  // the client's process; 0 when the socket does not say
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};  // set by Stop and for a peer that has gone
        std::thread thread;
    };

    // The slots that clients hold, of every client and of one process.
    struct Held {
        size_t all = 0;
        size_t ofPeer = 0;
    };

    // What woke the accepting thread.
    enum class Woken { Stop, NewClient, Other };

    OpcSocketState Listen();
    void Accept();
    // Waits for Stop, a client's end or, when `listener` is not -1, a new connection, at most
    // timeoutMs (-1: no limit); the clients whose peer hangs up meanwhile are cancelled, the
    // waiting connections whose peer hangs up are closed.
    Woken Wait(int listener, int timeoutMs);
    // Adds every client not yet cancelled to the accepting thread's poll with no events asked:
    // its peer's hang-up is reported all the same. CancelHungUp then cancels those that hung up.
    void WatchClients(std::vector<pollfd>* fds, std::vector<Client*>* watched);
    static void CancelHungUp(const std::vector<pollfd>& fds, const std::vector<Client*>& watched);
    // A connection taken from the listener and not yet served.
    struct Waiting {
        int fd;
        pid_t peer;
    };

    // Cancels the clients whose peer has gone, then refuses the new connection at once when the
    // live clients and the waiting connections leave it no slot, or queues it.
    void Admit(int fd);
    // Closes the waiting connections whose peer hung up while they waited (their poll entries
    // begin at `first`): they keep no place, and take no slot from those that wait behind them.
    void DropHungUpWaiting(const std::vector<pollfd>& fds, size_t first);
    // Serves the waiting connections in their order, but for those that wait for room.
    void AdmitWaiting();
    // The line that refuses a connection for the slots `held`.
    std::string Refusal(const Held& held) const;
    // Serves the connection in a thread of its own, or refuses it with a line when no thread
    // can be started.
    void StartServing(const Waiting& connection);
    void CancelGoneClients();
    static bool PeerHasGone(Client& client);
    // Whether a waiting connection of `peer` has no slot yet: the slots of cancelled clients
    // stand in its way until enough of them have ended.
    bool WaitsForRoom(pid_t peer) const;
    // The slots held by the clients of the list, cancelled ones counted or not.
    Held HeldBy(pid_t peer, bool countCancelled) const;
    // The slots that the live clients hold and the waiting connections will take.
    Held LiveAndWaiting(pid_t peer) const;
    bool Refused(const Held& held) const;
    void Serve(Client* client);
    void Converse(Client& client);
    // Only the accepting thread changes the list, and Stop once it has ended.
    void JoinFinishedClients();

    COPCCallback* m_pCallback;
    std::string m_path;
    size_t m_maxClients;
    size_t m_maxPerProcess;
    OpcSocketState m_state = OpcSocketState::Stopped;
    FolderCheck m_folder = FolderCheck::Ready;
    int m_listener = -1;
    int m_lock = -1;           // the lock file, held while serving
    int m_wake[2] = {-1, -1};  // written by Stop: every thread polls it
    int m_finished = -1;       // an eventfd that a client's thread counts up as it ends
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::list<Client> m_clients;
    // Connections that wait for the slot of a cancelled client, in the order they came; with the
    // live clients at most m_maxClients, and m_maxPerProcess of one process. Only the accepting
    // thread uses it, and Stop once it has ended.
    std::deque<Waiting> m_waiting;
};
