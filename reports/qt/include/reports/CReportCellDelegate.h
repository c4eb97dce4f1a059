#pragma once
// Draws the cells of the report table as the default delegate does, laying each text out once:
// the style draws the cell without its text (background, selection, focus), then the text is
// laid out and drawn in the style's text area, in its colour, font and alignment. A text that
// does not fit that area on one line is drawn by the default delegate, which elides it.
#include <QStyledItemDelegate>

class CReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
