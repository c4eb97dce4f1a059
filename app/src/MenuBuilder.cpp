/*
 * Turns a flat entry list into nested menus by recursion, with all levels advancing the same
 * index.
 */
#include "MenuBuilder.h"

void AddMenuEntries(QMenu* menu, const std::vector<LangMenuEntry>& entries, size_t& next,
                    const MenuItemAction& itemAction) {
    while (next < entries.size()) {
        const LangMenuEntry& entry = entries[next++];
        switch (entry.kind) {
            case LangMenuEntry::Item:
                menu->addAction(itemAction(entry, menu));
                break;
            case LangMenuEntry::Separator:
                menu->addSeparator();
                break;
            case LangMenuEntry::Popup:
                // The nested call consumes entries through the popup's own End, so this loop
                // resumes with the entry after it.
                AddMenuEntries(menu->addMenu(QString::fromStdString(entry.text)), entries, next,
                               itemAction);
                break;
            case LangMenuEntry::End:
                return;
        }
    }
}
