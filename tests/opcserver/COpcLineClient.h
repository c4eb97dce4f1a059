#pragma once
// A client of the server's socket as a person with socat is: sends a line, reads the answer
// up to its "ok" or "error: ..." line; watch reports ("* ...") are kept apart.
#include <deque>
#include <string>
#include <vector>

class COpcLineClient {
  public:
    COpcLineClient() = default;
    ~COpcLineClient();
    COpcLineClient(const COpcLineClient&) = delete;
    COpcLineClient& operator=(const COpcLineClient&) = delete;

    // Connects and reads the greeting; false when nobody listens.
    bool Connect(const std::string& path);
    // The answer's lines, its last line "ok" or "error: ..."; empty when the server is gone.
    std::vector<std::string> Ask(const std::string& line);
    // The next watch report, waiting at most timeoutMs; empty when none came.
    std::string NextWatch(int timeoutMs);
    // The first watch report holding the text, passing over the others; empty after timeoutMs.
    std::string WatchFor(const std::string& text, int timeoutMs);

  private:
    // The next line, waiting at most timeoutMs (-1: for ever); false on time-out or close.
    bool ReadLine(std::string* line, int timeoutMs);

    int m_fd = -1;
    std::string m_pending;
    std::deque<std::string> m_watches;
};
