#pragma once
// One client of the toolkit: turns text lines (UTF-8) into calls of the server's callback and
// its answers into lines. Every answer ends with a line "ok" or "error: ..."; watch reports
// are lines of their own that begin with "* ".
//
//   branches|items|flat [filter]   browse the children, the items or everything
//   up | down <branch> | id <name> move in the tree, full identifier of an item here
//   read <id> | write <id> <value> | props <id>
//   watch <id> [ms] | unwatch      report changes of value or quality
//   vendor | help
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "opctoolkit/COPCBrowser.h"
#include "opctoolkit/COPCCallback.h"

class COpcSession {
  public:
    explicit COpcSession(COPCCallback* callback);
    ~COpcSession();
    COpcSession(const COpcSession&) = delete;
    COpcSession& operator=(const COpcSession&) = delete;

    // The answer to one line, each line ended by '\n'.
    std::string Execute(const std::string& line);
    // The report lines of watched items whose value or quality changed since the last call.
    std::string TakeChanges();
    // The shortest update period among the watched items; 0 when nothing is watched.
    uint32_t WatchPeriodMs() const;

  private:
    struct Watch {
        CTag* tag;       // one reference held
        std::string id;  // GBK
        uint32_t periodMs;
        TagSnapshot last;
        bool reported = false;
    };

    std::string Browse(int type, const std::string& filter);
    std::string ReadItem(const std::string& id);
    std::string WriteItem(const std::string& id, const std::string& value);
    std::string Properties(const std::string& id);
    std::string AddWatch(const std::string& id, const std::string& period);
    void ClearWatches();
    std::string Describe(const std::string& id, const TagSnapshot& snapshot);
    std::string Error(HRESULT code);

    COPCCallback* m_pCallback;
    std::unique_ptr<COPCBrowser> m_browser;
    std::vector<Watch> m_watches;
};
