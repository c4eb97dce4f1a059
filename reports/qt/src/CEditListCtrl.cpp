/*
 * A table in which a single cell can be selected and cells of one column, m_editedColumn, can be
 * edited. AppendRow fixes the flags of each cell as it adds it, so the columns and m_editedColumn
 * must be set before rows are appended.
 */
#include "reports/CEditListCtrl.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include "reports/CItemEdit.h"

namespace {

// The editor of the list's cells is a CItemEdit.
class CItemEditDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return new CItemEdit(parent);
    }
};

}  // namespace

CEditListCtrl::CEditListCtrl(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setShowGrid(true);
    verticalHeader()->hide();
    setItemDelegate(new CItemEditDelegate(this));
}

CEditListCtrl::~CEditListCtrl() = default;

void CEditListCtrl::AppendRow(const QStringList& texts) {
    const int row = rowCount();
    insertRow(row);
    // Stops at the shorter of the two counts: 5 texts in a table of 3 columns fill 3 cells, and
    // the other 2 are dropped.
    for (int column = 0; column < texts.size() && column < columnCount(); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (column == m_editedColumn)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        setItem(row, column, item);
    }
}
