#pragma once
// The progress dialog of a start: the channel whose configuration is read, a progress bar and
// Cancel. The set-up worker reports through it from its own thread; every report is passed on
// to the user-interface thread, and the worker's end closes the dialog.
#include <QDialog>
#include <atomic>
#include <functional>

#include "acquisition/CSetupProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CProgDlg : public QDialog, public CSetupProgress {
    Q_OBJECT
  public:
    explicit CProgDlg(QWidget* parent = nullptr);

    void SetText(const QString& text);
    // Called when the user cancels (Cancel button or Escape), before the dialog ends.
    void SetCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }
    bool IsCancelled() const { return m_cancel.load() != 0; }

    QLabel* Text() const { return m_text; }
    QProgressBar* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancelButton; }

    // From the set-up worker.
    void SetRange(int upper) override;
    void SetPos(int position) override;
    void SetChannel(int number) override;
    void Finished() override;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancelButton;
    std::atomic<int32_t> m_cancel{0};
    bool m_finished = false;
    std::function<void()> m_onCancel;
};
