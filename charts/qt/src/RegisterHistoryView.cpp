#include "charts/RegisterHistoryView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "CMainFrame.h"
#include "charts/CHCView.h"

void RegisterHistoryView(CMainFrame& frame) {
    CMainFrame* main = &frame;
    frame.SetFileLoader(FileKind::Native, [main](const QString& path) -> std::unique_ptr<QWidget> {
        std::unique_ptr<CHCView> view = CHCView::OpenFile(path);
        if (!view)
            return nullptr;
        QObject::connect(view.get(), &CHCView::StatusText, main, &CMainFrame::SetStatusText);
        view->UpdateInfoPanes();
        return view;
    });
    // A view that becomes active shows its file in the status bar again.
    if (auto* area = frame.findChild<QMdiArea*>()) {
        QObject::connect(area, &QMdiArea::subWindowActivated, main, [](QMdiSubWindow* w) {
            if (auto* view = w ? qobject_cast<CHCView*>(w->widget()) : nullptr)
                view->UpdateInfoPanes();
        });
    }
}
