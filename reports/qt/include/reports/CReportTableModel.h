#pragma once
// The report table shown by the cumulative report view: a model over the report layout, whose
// cells are printed only when the table asks for them.
#include <QAbstractTableModel>

#include "reports/CReportLayout.h"

class CReportTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit CReportTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The layout stays the caller's; call again after it changed.
    void SetLayout(const CReportLayout* layout);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const CReportLayout* m_layout = nullptr;
};
