#include "reports/RegisterReportViews.h"

#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "reports/CCumuShowView.h"
#include "reports/OwnerDialogs.h"

// The totals dialogs are the views' borrowed windows: they go before the file they list.
void RegisterReportViews(CMainFrame& frame) {
    frame.SetFileLoader(FileKind::Cumulative,
                        [](const QString& path, QString* reason) -> std::unique_ptr<QWidget> {
                            return CCumuShowView::OpenFile(path, reason);
                        });
    HistoryCommandHooks::Set(cmd::kCumulative,
                             {[](CHCView& view) { ShowHistoryTotals(view); },
                              [](const CHCView& view) { return HistoryFile(view) != nullptr; }});
    // While acquiring, the totals follow every record.
    RealtimeCommandHooks::Set(cmd::kRealtimeTotals,
                              {[](CRCView& view) { ShowRealtimeTotals(view); },
                               [](const CRCView& view) { return view.Engine().IsAcquiring(); }});
}
