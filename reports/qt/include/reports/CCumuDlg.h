#pragma once
// The accumulated totals of a data file's channels in a small modeless window: number, name and
// total of every channel not switched off, a copy button and a close button. The view that
// opens it owns it (it is the dialog's parent) and refreshes it while acquiring.
#include <QDialog>
#include <vector>

class CQFile;
class QTableWidget;

class CCumuDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CCumuDlg(QWidget* parent = nullptr);

    // Closes and deletes the owner's dialog, if it has one, and shows a fresh one over the file.
    static CCumuDlg* ShowFresh(QWidget* owner, CQFile* file);

    void SetFile(CQFile* file) { m_file = file; }
    // Becomes a window of the owner (which deletes it) and shows itself filled.
    void ShowModeless(QWidget* owner);
    // Rewrites the totals; a file whose listed channels changed is listed anew.
    void RefreshValues();
    void FillList();
    void OnCopy();

    QTableWidget* List() const { return m_list; }
    QWidget* Owner() const { return m_owner; }

  private:
    QTableWidget* m_list;
    CQFile* m_file = nullptr;
    QWidget* m_owner = nullptr;
    std::vector<int> m_listed;
};
