#pragma once
// Texts of the loaded language library as QStrings.
#include <QString>
#include <cstdint>

QString ResString(uint32_t id);
QString ResDialogText(uint32_t dialog, uint32_t control);
