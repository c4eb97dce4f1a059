#pragma once
// The MDI child frame that hosts every view. With its close guard set it asks the view before
// it closes (the real-time frame with unsaved data).
#include <QMdiSubWindow>

#include "CFrameView.h"
#include "app/CommandIds.h"

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
  public:
    // Takes ownership of the view; the frame resource names the frame's icon.
    explicit CChildFrame(QWidget* view, bool closeGuard = false,
                         uint32_t frameResource = res::kHistoryFrame);

    // True may close, false stays open.
    bool CanClose();
    // Command routing: the view first, then the frame's own commands.
    bool OnCommand(uint32_t id);
    bool OnUpdateCommand(uint32_t id, CommandState& state);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    CFrameView* View() const;

    bool m_closeGuard;
};
