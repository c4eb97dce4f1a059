#pragma once
// Serves a callback's clients on a Unix stream socket: one thread accepts, one thread a
// client runs its COpcSession line by line and, between lines, reports its watched items at
// their update period. Stop ends every client and joins every thread.
#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <thread>

class COPCCallback;

class COpcSocketServer {
  public:
    COpcSocketServer(COPCCallback* callback, std::string path);
    ~COpcSocketServer();
    COpcSocketServer(const COpcSocketServer&) = delete;
    COpcSocketServer& operator=(const COpcSocketServer&) = delete;

    // Creates the socket (owner-only) and starts accepting; false when it cannot.
    bool Start();
    void Stop();
    const std::string& Path() const { return m_path; }

  private:
    struct Client {
        int fd = -1;
        std::atomic<bool> done{false};
        std::thread thread;
    };

    void Accept();
    void Serve(Client* client);
    void Converse(int fd);
    // Only the accepting thread changes the list, and Stop once it has ended.
    void JoinFinishedClients();

    COPCCallback* m_pCallback;
    std::string m_path;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};  // written by Stop: every thread polls it
    std::thread m_acceptThread;
    std::list<Client> m_clients;
};
