#pragma once
// Texts of the loaded language library as QStrings: the one way the Qt layer takes a
// string or a dialog text by id.
#include <QString>
#include <cstdint>

QString ResString(uint32_t id);
QString ResDialogText(uint32_t dialog, uint32_t control);
