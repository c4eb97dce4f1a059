#include "MenuBuilder.h"

#include "app/CommandIds.h"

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
                AddMenuEntries(menu->addMenu(QString::fromStdString(entry.text)), entries, next,
                               itemAction);
                break;
            case LangMenuEntry::End:
                return;
        }
    }
}

namespace {

// Index of the first entry of the top-level popup at the position; entries.size() when none.
size_t PopupStart(const std::vector<LangMenuEntry>& entries, int position) {
    int depth = 0;
    int popup = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == LangMenuEntry::Popup && depth++ == 0 && popup++ == position)
            return i + 1;
        if (entries[i].kind == LangMenuEntry::End)
            --depth;
    }
    return entries.size();
}

}  // namespace

std::unique_ptr<QMenu> LoadContextMenu(int position, CFrameView& view) {
    const std::vector<LangMenuEntry> entries = LoadResMenu(res::kContextMenus);
    size_t next = PopupStart(entries, position);
    if (next == entries.size())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    AddMenuEntries(menu.get(), entries, next, [&view](const LangMenuEntry& item, QMenu* owner) {
        auto* action = new QAction(QString::fromStdString(item.text), owner);
        CommandState state;
        const bool handled = view.OnUpdateCommand(item.id, state);
        action->setEnabled(handled && state.enabled);
        action->setCheckable(handled && state.checked.has_value());
        action->setChecked(handled && state.checked.value_or(false));
        const uint32_t id = item.id;
        QObject::connect(action, &QAction::triggered, [&view, id] { view.OnCommand(id); });
        return action;
    });
    return menu;
}
