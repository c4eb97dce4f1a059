#pragma once
// Turns a filter of the resource strings ("历史文件(*.%s;*.%s)|*.%s;*.%s|...||") into the
// form of Qt's file dialogs ("历史文件 (*.PLR *.plr *.RDZ *.rdz);;..."). The "%s" take the
// extensions in order (a "%s" without one stays empty). File names on this system are
// case-sensitive, so each pattern also comes in lower case.
#include <string>
#include <string_view>
#include <vector>

std::string FileDialogFilter(std::string_view resourceFilter,
                             const std::vector<std::string>& extensions);
