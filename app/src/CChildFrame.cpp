/*
 * Wraps a view in an MDI window and passes commands and closing on to it. The view gets each
 * command first, and the frame itself handles only the close command. A widget that is no
 * CFrameView is still shown, but takes no commands and cannot hold up a close.
 */
#include "CChildFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include "lang/LangText.h"

CChildFrame::CChildFrame(QWidget* view, bool closeGuard, uint32_t frameResource)
    : m_closeGuard(closeGuard) {
    setWidget(view);
    setWindowIcon(ResIcon(frameResource));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(300, 200);
    // The frame's keys come from the accelerator table only.
    for (QAction* action : systemMenu()->actions())
        action->setShortcut({});
}

QSize CChildFrame::sizeHint() const {
    const QWidget* area = parentWidget();
    if (area == nullptr)
        return QMdiSubWindow::sizeHint();
    // An area of 1200 by 800 gives 900 by 600; small areas stop at the minimum size.
    return (area->size() * 3 / 4).expandedTo(minimumSize());
}

const QWidget* CChildFrame::StatusSource() const {
    // The QPointer turns null when the other view is destroyed, and the frame's own view takes
    // over.
    return m_statusSource ? m_statusSource.data() : widget();
}

bool CChildFrame::CanClose() {
    CFrameView* view = View();
    return !m_closeGuard || view == nullptr || view->QuerySaveOnClose();
}

bool CChildFrame::OnCommand(uint32_t id) {
    if (CFrameView* view = View(); view != nullptr && view->OnCommand(id))
        return true;
    if (id != cmd::kCloseWindow)
        return false;
    // The view may refuse the close, yet the command still counts as handled.
    close();
    return true;
}

bool CChildFrame::OnUpdateCommand(uint32_t id, CommandState& state) {
    if (CFrameView* view = View(); view != nullptr && view->OnUpdateCommand(id, state))
        return true;
    return id == cmd::kCloseWindow;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (!CanClose()) {
        event->ignore();
        return;
    }
    // The view is told only once the close is settled, and before the base class runs, since the
    // frame is deleted on close.
    if (CFrameView* view = View())
        view->OnFrameClosing();
    QMdiSubWindow::closeEvent(event);
}

CFrameView* CChildFrame::View() const {
    return dynamic_cast<CFrameView*>(widget());
}
