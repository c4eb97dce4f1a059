#pragma once
// The find dialog (175): edits the search record of a history file and, for each press of
// Find Next, stores its fields into the record and asks the window that opened it to search.
// It stays open until Cancel.
#include <QDialog>
#include <functional>

#include "datafile/CQFile.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

class CFindDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kDialog = 175;

    explicit CFindDlg(QWidget* parent = nullptr);
    ~CFindDlg() override;

    // Binds the file and the record and shows the record's value, tolerance, direction,
    // start mode and channel.
    void SetCriteria(CQFile* file, FindCriteria* criteria);
    // Runs the search of the window that opened the dialog (once per Find Next).
    void SetNotifyWindow(std::function<void()> notify) { m_notify = std::move(notify); }

    void OnFindNext();
    // A start-mode or direction button: the next Find Next starts afresh.
    void OnPositionOption() { m_restart = true; }

  private:
    QComboBox* m_channel;
    QButtonGroup* m_direction;
    QButtonGroup* m_startMode;
    QLineEdit* m_tolerance;
    QLineEdit* m_value;
    bool m_restart = true;
    std::function<void()> m_notify;
    CQFile* m_file = nullptr;
    FindCriteria* m_criteria = nullptr;
};
