/*
 * Draws a plain cell whose text fits on one line from a single text layout, used both to measure
 * and to paint, and leaves other cells to QStyledItemDelegate. When the text fits, the style draws
 * the cell without it and the laid-out line goes on top.
 */
#include "reports/CReportCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace {

QPalette::ColorGroup ColourGroup(const QStyleOptionViewItem& option) {
    // Disabled is tested first, so it wins whether or not the window is active.
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

void CReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // initStyleOption fills this copy with the cell's text and font; the base class gets the
    // untouched option, as it does the same itself.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // A text that fits its line is not wrapped, so a table that wraps words looks the same.
    if (cell.text.isEmpty() ||
        (cell.features &
         (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) ||
        (cell.state & QStyle::State_Editing)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style's text area: the cell less its focus margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);

    QTextOption layoutOption;
    // With manual wrapping a long text stays on one line, so its full width can be compared with
    // the cell's.
    layoutOption.setWrapMode(QTextOption::ManualWrap);
    layoutOption.setTextDirection(cell.direction);
    layoutOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setCacheEnabled(true);  // the text is drawn from the shapes of its layout
    layout.setTextOption(layoutOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(area.width());
    layout.endLayout();
    const int height = static_cast<int>(std::ceil(line.height()));
    // A text left over means a line break inside it. That, too much width or too much height hands
    // the cell to the base class: 120 pixels of text in an area of 100 does so.
    if (line.textLength() < cell.text.size() || line.naturalTextWidth() > area.width() ||
        height > area.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // With the text removed the style draws just the background and the other cell parts, so the
    // text does not appear twice.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QRect place = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                            QSize(area.width(), height), area);
    painter->save();
    painter->setPen(cell.palette.color(ColourGroup(cell), cell.state & QStyle::State_Selected
                                                              ? QPalette::HighlightedText
                                                              : QPalette::Text));
    layout.draw(painter, QPointF(area.x(), place.top()));
    painter->restore();
}
