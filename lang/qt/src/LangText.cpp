/*
 * Converts the loaded language library's UTF-8 texts and XPM images to QString and QIcon.
 */
#include "lang/LangText.h"

#include <QPixmap>

#include "lang/Resources.h"

QString ResString(uint32_t id) {
    return QString::fromStdString(LoadResString(id));
}

QString ResDialogText(uint32_t dialog, uint32_t control) {
    return QString::fromStdString(LoadResDialogText(dialog, control));
}

QIcon ResIcon(uint32_t id) {
    const std::string image = LoadResIcon(id);
    QPixmap pixmap;
    // An unknown id gives an empty image, which fails to load here.
    if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(image.data()),
                             static_cast<uint>(image.size()), "XPM"))
        return {};
    return QIcon(pixmap);
}
