/*
 * Picks one popup from the context menu resource: the direct entries of top-level popup number
 * `popup`, counted from 1. Nested submenus and their entries are left out.
 */
#include "charts/ContextMenuEntries.h"

#include "app/CommandIds.h"

std::vector<LangMenuEntry> ContextMenuEntries(int popup) {
    std::vector<LangMenuEntry> entries;
    int depth = 0;
    int popups = 0;
    for (const LangMenuEntry& e : LoadResMenu(res::kContextMenus)) {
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
