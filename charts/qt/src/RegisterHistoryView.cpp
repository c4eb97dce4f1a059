#include "charts/RegisterHistoryView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "CMainFrame.h"
#include "charts/CHCView.h"

namespace {

using ViewOpener = std::unique_ptr<CHCView> (*)(const QString& path, QString* reason);

// Native and segmented files open into the same history view.
CMainFrame::FileLoader HistoryLoader(CMainFrame* main, ViewOpener open) {
    return [main, open](const QString& path, QString* reason) -> std::unique_ptr<QWidget> {
        std::unique_ptr<CHCView> view = open(path, reason);
        if (!view)
            return nullptr;
        const CHCView* shown = view.get();
        QObject::connect(view.get(), &CHCView::StatusText, main,
                         [main, shown](int pane, const QString& text) {
                             main->SetViewStatusText(shown, pane, text);
                         });
        return view;
    };
}

}  // namespace

void RegisterHistoryView(CMainFrame& frame) {
    CMainFrame* main = &frame;
    frame.SetFileLoader(FileKind::Native, HistoryLoader(main, &CHCView::OpenFile));
    frame.SetFileLoader(FileKind::Segmented, HistoryLoader(main, &CHCView::OpenSegmentedFile));
    // A view that becomes active shows its file in the status bar again.
    if (auto* area = frame.findChild<QMdiArea*>()) {
        QObject::connect(area, &QMdiArea::subWindowActivated, main, [](QMdiSubWindow* w) {
            if (auto* view = w ? qobject_cast<CHCView*>(w->widget()) : nullptr)
                view->UpdateInfoPanes();
        });
    }
}
