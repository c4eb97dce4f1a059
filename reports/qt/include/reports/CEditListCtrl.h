#pragma once
// A list whose cells of one column are edited in place: a click selects a cell, a second
// click on the selected cell opens the editor (CItemEdit); Enter or a click elsewhere keeps
// the text, Escape drops it.
#include <QTableWidget>

class CEditListCtrl : public QTableWidget {
    Q_OBJECT
  public:
    explicit CEditListCtrl(QWidget* parent = nullptr);
    ~CEditListCtrl() override;

    // The only column whose cells are edited.
    void SetEditedColumn(int column) { m_editedColumn = column; }
    int EditedColumn() const { return m_editedColumn; }
    // Appends a row of texts; only the edited column's cell can be edited.
    void AppendRow(const QStringList& texts);

  private:
    int m_editedColumn = -1;
};
