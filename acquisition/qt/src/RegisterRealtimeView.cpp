/*
 * Connects the main frame's realtime command to an opener for the frame's MDI area, and the
 * opener's status texts to the frame's status bar.
 */
#include "acquisition/RegisterRealtimeView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "acquisition/CRealtimeOpener.h"
#include "app/CommandIds.h"

void RegisterRealtimeView(CMainFrame& frame) {
    auto* area = frame.findChild<QMdiArea*>();
    // Without an MDI area no command is set.
    if (area == nullptr)
        return;
    auto* opener = new CRealtimeOpener(area, &frame);
    CMainFrame* main = &frame;
    QObject::connect(opener, &CRealtimeOpener::StatusText, main,
                     [main, opener](int pane, const QString& text) {
                         // Looked up at each text; with no child frame the view passed on is null.
                         const CChildFrame* child = opener->Frame();
                         main->SetViewStatusText(child ? child->widget() : nullptr, pane, text);
                     });
    frame.SetFrameCommand(cmd::kRealtime, [opener] { opener->Open(); });
    // The view shows its acquisition in the status bar again when it becomes active.
    QObject::connect(area, &QMdiArea::subWindowActivated, opener, [](QMdiSubWindow* w) {
        // Qt sends a null window when none is active.
        if (auto* view = w ? qobject_cast<CRCView*>(w->widget()) : nullptr)
            view->UpdateInfoPanes();
    });
}
