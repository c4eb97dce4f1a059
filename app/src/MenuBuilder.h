#pragma once
// Menus of the language library as QMenus: the main menu's popups, the frame supplying the
// actions.
#include <QMenu>
#include <functional>
#include <vector>

#include "lang/Resources.h"

// The action an item of a menu becomes.
using MenuItemAction = std::function<QAction*(const LangMenuEntry& item, QMenu* menu)>;

// Adds the entries from next up to the End of their popup (or the end of the list) to menu,
// nested popups as submenus; next is left after that End.
void AddMenuEntries(QMenu* menu, const std::vector<LangMenuEntry>& entries, size_t& next,
                    const MenuItemAction& itemAction);
