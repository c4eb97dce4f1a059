#pragma once
// Texts and icons of the loaded language library as Qt objects: the one way the Qt layer
// takes a string, a dialog text or an icon by id.
#include <QIcon>
#include <QString>
#include <cstdint>

QString ResString(uint32_t id);
QString ResDialogText(uint32_t dialog, uint32_t control);
// A null icon when the library has none of that id.
QIcon ResIcon(uint32_t id);
