#pragma once
// Commands that a library linked later adds to a view at start-up (the views cannot link the
// libraries of the windows they open): what a command id runs and when it is enabled. One
// table per view class; a view asks it before its own commands.
#include <cstdint>
#include <functional>
#include <map>

template <class View>
class CCommandHooks {
  public:
    struct Hook {
        std::function<void(View&)> run;
        std::function<bool(const View&)> enabled;
    };

    static void Set(uint32_t id, Hook hook) { Table()[id] = std::move(hook); }
    // The hook of the id; null when none is set.
    static const Hook* Find(uint32_t id) {
        auto it = Table().find(id);
        return it == Table().end() ? nullptr : &it->second;
    }

  private:
    static std::map<uint32_t, Hook>& Table() {
        static std::map<uint32_t, Hook> table;
        return table;
    }
};
