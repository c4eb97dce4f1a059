#pragma once
// Commands of a view whose windows come from areas the view's own library does not link
// (dialogs, lists, reports): hooked in once at start-up, looked up by command id.
#include <functional>
#include <map>

template <typename View>
class ViewCommandHooks {
  public:
    struct Hook {
        std::function<bool(const View&)> enabled;
        std::function<void(View&)> run;
    };

    static void Set(int id, Hook hook) { Table()[id] = std::move(hook); }
    // Null when no hook serves the command.
    static const Hook* Find(int id) {
        const auto it = Table().find(id);
        return it == Table().end() ? nullptr : &it->second;
    }

  private:
    static std::map<int, Hook>& Table() {
        static std::map<int, Hook> table;
        return table;
    }
};
