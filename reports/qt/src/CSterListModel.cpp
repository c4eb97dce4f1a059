/*
 * Feeds a table view with rows of strings held in m_rows. Append is the way rows get in here, and
 * it tells attached views about them; each SterRow element is one column.
 */
#include "reports/CSterListModel.h"

void CSterListModel::Append(std::vector<SterRow> rows) {
    if (rows.empty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // The last index is inclusive: adding 3 rows to 10 announces rows 10 to 12. An empty batch
    // would give a last row before the first, hence the early return.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
}

int CSterListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, which is a cell, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CSterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::tuple_size_v<SterRow>);
}

QVariant CSterListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return QString::fromStdString(
        m_rows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
}

QVariant CSterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= m_titles.size())
        return {};
    return m_titles[section];
}
