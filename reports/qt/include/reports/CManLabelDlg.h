#pragma once
// The label manager (172): the file's labels in the order they were added, renamed in place,
// deleted one by one or all together. Deletions are written at once; renames on OK.
#include <QDialog>
#include <map>
#include <vector>

#include "datafile/CQFile.h"

class CEditListCtrl;

class CManLabelDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 172;

    explicit CManLabelDlg(QWidget* parent = nullptr);
    ~CManLabelDlg() override;

    void SetFile(CQFile* file);
    CEditListCtrl* List() const { return m_list; }

    void OnDelete();
    void OnDeleteAll();
    void accept() override;

  private:
    void Fill();
    // The names edited in the list and not written yet, by row.
    std::map<int, QString> Renames() const;
    // Fills the list again after `count` labels from `first` on were deleted; the names edited
    // in the remaining rows stay as edited, to be written on OK.
    void Refill(const std::map<int, QString>& renames, int first, int count);
    // Shows the refusal of a change, if any; true when there was none.
    bool Reported(uint32_t refusal);

    CEditListCtrl* m_list;
    CQFile* m_file = nullptr;
    std::vector<QString> m_shownNames;  // the names as listed, to see which were edited
};
