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

    // Connects and reads the greeting (or a refusal); false when nobody listens.
    bool Connect(const std::string& path);
    const std::string& Greeting() const { return m_greeting; }
    int Fd() const { return m_fd; }
    // The answer's lines, its last line "ok" or "error: ..."; empty when the server is gone
    // or no whole answer came within timeoutMs (-1: no limit).
    std::vector<std::string> Ask(const std::string& line, int timeoutMs = -1);
    // The next line the server sends, waiting at most timeoutMs; empty on time-out or close.
    std::string NextLine(int timeoutMs);
    // The next watch report, waiting at most timeoutMs; empty when none came.
    std::string NextWatch(int timeoutMs);
    // The first watch report holding the text, passing over the others; empty after timeoutMs.
    std::string WatchFor(const std::string& text, int timeoutMs);

  private:
    // The next line, waiting at most timeoutMs (-1: for ever); false on time-out or close.
    bool ReadLine(std::string* line, int timeoutMs);

    int m_fd = -1;
    std::string m_greeting;
    std::string m_pending;
    std::deque<std::string> m_watches;
};
