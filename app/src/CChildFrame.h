#pragma once
// The MDI child frame that hosts every view. With its close guard set it asks the view before
// it closes (the real-time frame with unsaved data).
#include <QMdiSubWindow>
#include <QPointer>
#include <string>

#include "CFrameView.h"
#include "app/CommandIds.h"

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    // Takes ownership of the view; the frame resource names the frame's icon.
    explicit CChildFrame(QWidget* view, bool closeGuard = false,
                         uint32_t frameResource = res::kHistoryFrame);

    // The canonical path of the file the view shows; empty for a view of no file.
    void SetFilePath(const std::string& path) { m_filePath = path; }
    const std::string& FilePath() const { return m_filePath; }

    // The view whose texts the status bar shows while this frame is active: its own view,
    // unless it shows another view's data (a live chart shows its acquisition's).
    void SetStatusSource(QWidget* view) { m_statusSource = view; }
    const QWidget* StatusSource() const;

    // True may close, false stays open.
    bool CanClose();
    // Command routing: the view first, then the frame's own commands.
    bool OnCommand(uint32_t id);
    bool OnUpdateCommand(uint32_t id, CommandState& state);
    // Three quarters of the window area: the size a cascaded or restored frame takes.
    QSize sizeHint() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    CFrameView* View() const;

    bool m_closeGuard;
    std::string m_filePath;
    QPointer<QWidget> m_statusSource;
};
