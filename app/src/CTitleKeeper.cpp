#include "CTitleKeeper.h"

#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <algorithm>

namespace {

// The window icon, up to four title-bar buttons and the frame's padding around the centred
// title, in text lines: window managers draw larger buttons than the toolkit's own.
constexpr int kTitleBarLines = 10;

// A dialog sizes itself from its layout as it is shown (a message box fixes its size then):
// an empty item of the title's width in the layout makes it wide enough.
void FitTitle(QDialog& dialog) {
    const int needed = CTitleKeeper::TitleWidth(dialog);
    QLayout* layout = dialog.layout();
    if (layout == nullptr) {
        if (dialog.width() < needed)
            dialog.resize(needed, dialog.height());
        return;
    }
    const QMargins margins = layout->contentsMargins();
    const int inside = needed - margins.left() - margins.right();
    if (layout->totalMinimumSize().width() >= needed)
        return;
    auto* spacer = new QSpacerItem(inside, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(spacer);
}

}  // namespace

CTitleKeeper::CTitleKeeper(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

// The title in the bold face of the window's font or of the desktop's title font, whichever
// is wider.
int CTitleKeeper::TitleWidth(const QWidget& window) {
    int width = 0;
    for (QFont font : {window.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        const QFontMetrics metrics(font);
        width = std::max(width, metrics.horizontalAdvance(window.windowTitle()) +
                                    kTitleBarLines * metrics.height());
    }
    return width;
}

bool CTitleKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Filters see the show before the dialog itself does.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow())
            FitTitle(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
