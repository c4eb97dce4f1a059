#include "lang/LangText.h"

#include "lang/Resources.h"

QString ResString(uint32_t id) {
    return QString::fromStdString(LoadResString(id));
}

QString ResDialogText(uint32_t dialog, uint32_t control) {
    return QString::fromStdString(LoadResDialogText(dialog, control));
}
