/*
 * Presents a report layout to Qt's views as a flat, read-only table. Only a pointer is kept, so
 * the layout must outlive its use here, and a null one gives an empty table.
 */
#include "reports/CReportTableModel.h"

void CReportTableModel::SetLayout(const CReportLayout* layout) {
    beginResetModel();
    m_layout = layout;
    endResetModel();
}

int CReportTableModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() || !m_layout ? 0 : m_layout->RowCount();
}

int CReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_layout ? 0 : m_layout->ColumnCount();
}

QVariant CReportTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !m_layout || !index.isValid())
        return {};
    return QString::fromStdString(m_layout->CellText(index.row(), index.column()));
}

QVariant CReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range is checked before the cast below, which would turn -1 into a huge index.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_layout || section < 0 ||
        section >= m_layout->ColumnCount())
        return {};
    return QString::fromStdString(m_layout->Titles()[static_cast<size_t>(section)]);
}
