#pragma once
// The rows of the sterilisation list: number, time, temperature and F, texts made by the core.
#include <QAbstractTableModel>
#include <vector>

#include "reports/SterRows.h"

class CSterListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTitles(const QStringList& titles) { m_titles = titles; }
    // Appends the rows below those already shown.
    void Append(std::vector<SterRow> rows);
    const std::vector<SterRow>& Rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList m_titles;
    std::vector<SterRow> m_rows;
};
