/*
 * Connects the history view to the main frame. It registers a loader for each of two file kinds,
 * passes the views' status texts on to the frame, refreshes the panes when another view becomes
 * active, and fills the round-chart popup just before it opens.
 */
#include "charts/RegisterHistoryView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "CMainFrame.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"

namespace {

using ViewOpener = std::unique_ptr<CHCView> (*)(const QString& path, QString* reason);

// Native and segmented files open into the same history view.
CMainFrame::FileLoader HistoryLoader(CMainFrame* main, ViewOpener open) {
    return [main, open](const QString& path, QString* reason) -> std::unique_ptr<QWidget> {
        std::unique_ptr<CHCView> view = open(path, reason);
        // A failed open hands back null, and the reason is left to the opener.
        if (!view)
            return nullptr;
        // Tells the frame which view is speaking. The connection ends with the view, so this
        // pointer is not used after its deletion.
        const CHCView* shown = view.get();
        QObject::connect(view.get(), &CHCView::StatusText, main,
                         [main, shown](int pane, const QString& text) {
                             main->SetViewStatusText(shown, pane, text);
                         });
        return view;
    };
}

// The round-chart popup lists the channels of the active history view; without one it shows
// its placeholder.
void HookRoundChartMenu(CMainFrame& frame, QMdiArea* area) {
    QAction* placeholder = frame.Command(cmd::kFirstRoundChart);
    // Finds the menus that hold the placeholder at this moment; a menu that gets it later is not
    // hooked.
    for (QObject* o : placeholder->associatedObjects()) {
        auto* popup = qobject_cast<QMenu*>(o);
        if (!popup)
            continue;
        QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, placeholder, area] {
            QMdiSubWindow* w = area->activeSubWindow();
            auto* view = w ? qobject_cast<CHCView*>(w->widget()) : nullptr;
            if (view && view->GetFile()) {
                view->BuildRoundChartMenu(popup);
                return;
            }
            // Removes channel entries left from an earlier opening before the placeholder goes
            // back in.
            popup->clear();
            popup->addAction(placeholder);
        });
    }
}

}  // namespace

void RegisterHistoryView(CMainFrame& frame) {
    CMainFrame* main = &frame;
    frame.SetFileLoader(FileKind::Native, HistoryLoader(main, &CHCView::OpenFile));
    frame.SetFileLoader(FileKind::Segmented, HistoryLoader(main, &CHCView::OpenSegmentedFile));
    // A view that becomes active shows its file in the status bar again.
    if (auto* area = frame.findChild<QMdiArea*>()) {
        QObject::connect(area, &QMdiArea::subWindowActivated, main, [](QMdiSubWindow* w) {
            // Qt passes null when no window is active, and the cast gives null for other kinds of
            // view; both are passed over.
            if (auto* view = w ? qobject_cast<CHCView*>(w->widget()) : nullptr)
                view->UpdateInfoPanes();
        });
        HookRoundChartMenu(frame, area);
    }
}
