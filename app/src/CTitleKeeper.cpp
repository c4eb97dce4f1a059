#include "CTitleKeeper.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace {

// The window icon and the minimise, maximise and close buttons, in text lines.
constexpr int kTitleBarLines = 6;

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

int CTitleKeeper::TitleWidth(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(window.windowTitle()) + kTitleBarLines * metrics.height();
}

bool CTitleKeeper::eventFilter(QObject* watched, QEvent* event) {
    // Filters see the show before the dialog itself does.
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow())
            FitTitle(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
