#include "charts/ContextMenuEntries.h"

namespace {

constexpr uint32_t kContextMenus = 158;

}  // namespace

std::vector<LangMenuEntry> ContextMenuEntries(int popup) {
    std::vector<LangMenuEntry> entries;
    int depth = 0;
    int popups = 0;
    for (const LangMenuEntry& e : LoadResMenu(kContextMenus)) {
        if (e.kind == LangMenuEntry::Popup) {
            popups += depth == 0 ? 1 : 0;
            ++depth;
        } else if (e.kind == LangMenuEntry::End) {
            --depth;
        } else if (popups == popup && depth == 1) {
            entries.push_back(e);
        }
    }
    return entries;
}
