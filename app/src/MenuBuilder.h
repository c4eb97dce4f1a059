#pragma once
// Menus of the language library as QMenus: the main menu's popups (the frame supplies the
// actions) and the views' context menus (menu 158, one popup per view).
#include <QMenu>
#include <functional>
#include <memory>
#include <vector>

#include "CFrameView.h"
#include "lang/Resources.h"

// The action an item of a menu becomes.
using MenuItemAction = std::function<QAction*(const LangMenuEntry& item, QMenu* menu)>;

// Adds the entries from next up to the End of their popup (or the end of the list) to menu,
// nested popups as submenus; next is left after that End.
void AddMenuEntries(QMenu* menu, const std::vector<LangMenuEntry>& entries, size_t& next,
                    const MenuItemAction& itemAction);

// The popup at the position of menu 158 with its items routed to the view: enabled and
// checked as the view says, disabled when the view does not handle them. Null when there is
// no such popup.
std::unique_ptr<QMenu> LoadContextMenu(int position, CFrameView& view);
