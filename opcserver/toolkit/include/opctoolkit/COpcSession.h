#pragma once
// One client of the toolkit: turns text lines (UTF-8) into calls of the server's callback and
// its answers into lines. Every answer ends with a line "ok" or "error: ..."; watch reports
// are lines of their own that begin with "* ".
//
//   branches|items|flat [filter]   browse the children, the items or everything
//   up | down <branch> | id <name> move in the tree, full identifier of an item here
//   read <id> | write <id> <value> | props <id>
//   watch <id> [ms] | unwatch      report changes of value or quality, each item at its period
//   vendor | help
//
// What one line may cost is bounded: a name filter holds at most kMaxFilter bytes and is
// matched in time linear in its length and the name's (OpcMatchFilter), never under the
// address-space lock; a client watches at most kMaxWatches items.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "opctoolkit/COPCBrowser.h"
#include "opctoolkit/COPCCallback.h"

class COpcSession {
  public:
    static constexpr size_t kMaxFilter = 256;
    static constexpr size_t kMaxWatches = 1024;

    // `stopping`, when given, is set when nobody waits for the answers any more (the server
    // stops, or the client has hung up): a listing ends at once.
    explicit COpcSession(COPCCallback* callback, const std::atomic<bool>* stopping = nullptr);
    ~COpcSession();
    COpcSession(const COpcSession&) = delete;
    COpcSession& operator=(const COpcSession&) = delete;

    // The answer to one line, each line ended by '\n'.
    std::string Execute(const std::string& line);
    // The report lines of the watched items due at nowMs (milliseconds of a steady clock)
    // whose value or quality changed since their last report; each is due again one update
    // period later. A new watch is due at once.
    std::string TakeChanges(uint64_t nowMs);
    // Milliseconds from nowMs until the next watched item is due (0 when one is due); -1 when
    // nothing is watched.
    int MsToNextReport(uint64_t nowMs) const;

  private:
    struct Watch {
        CTag* tag;       // one reference held
        std::string id;  // GBK
        uint32_t periodMs;
        TagSnapshot last;
        bool reported = false;
        uint64_t dueMs = 0;
    };

    std::string Browse(int type, const std::string& filter);
    std::string ReadItem(const std::string& id);
    std::string WriteItem(const std::string& id, const std::string& value);
    std::string Properties(const std::string& id);
    std::string AddWatch(const std::string& id, const std::string& period);
    void ClearWatches();
    std::string Describe(const std::string& id, const TagSnapshot& snapshot);
    std::string Error(HRESULT code);

    // The browser, made on first use.
    COPCBrowser& Browser();

    COPCCallback* m_pCallback;
    const std::atomic<bool>* m_pStopping;
    std::unique_ptr<COPCBrowser> m_browser;
    std::vector<Watch> m_watches;
};
