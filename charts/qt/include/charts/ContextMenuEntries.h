#pragma once
// The trend views' context menus: one popup each in the language library's menu 158 ("HC"
// first, then "RC").
#include <vector>

#include "lang/Resources.h"

// The items and separators directly in the popup (1 for the first) of the context menus;
// those of nested popups are left out.
std::vector<LangMenuEntry> ContextMenuEntries(int popup);
