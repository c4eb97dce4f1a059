#include "reports/RegisterReportViews.h"

#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CQFileSource.h"
#include "reports/CCumuDlg.h"
#include "reports/CCumuShowView.h"
#include "reports/CQListView.h"

namespace {

CQFile* HistoryFile(const CHCView& view) {
    auto* source = dynamic_cast<CQFileSource*>(view.GetFile());
    return source ? &source->File() : nullptr;
}

}  // namespace

// The totals dialogs are the views' borrowed windows: they go before the file they list.
void RegisterReportViews(CMainFrame& frame) {
    frame.SetFileLoader(FileKind::Cumulative,
                        [](const QString& path, QString* reason) -> std::unique_ptr<QWidget> {
                            return CCumuShowView::OpenFile(path, reason);
                        });
    HistoryCommandHooks::Set(
        cmd::kCumulative, {[](CHCView& view) {
                               view.Borrowed().Set(cmd::kCumulative,
                                                   CCumuDlg::ShowFresh(&view, HistoryFile(view)));
                           },
                           [](const CHCView& view) { return HistoryFile(view) != nullptr; }});
    // The data list shows the totals of its history view's file, in that view's dialog.
    ListCommandHooks::Set(
        cmd::kCumulative,
        {[](CQListView& list) { list.HistoryOwner()->RunCommand(cmd::kCumulative); },
         [](const CQListView& list) {
             return list.HistoryOwner() && list.HistoryOwner()->IsCommandEnabled(cmd::kCumulative);
         }});
    // While acquiring, the totals follow every record.
    RealtimeCommandHooks::Set(cmd::kRealtimeTotals,
                              {[](CRCView& view) {
                                   CCumuDlg* dialog = CCumuDlg::ShowFresh(&view, &view.File());
                                   view.Borrowed().Set(cmd::kRealtimeTotals, dialog);
                                   QObject::connect(&view, &CRCView::RecordAdded, dialog,
                                                    &CCumuDlg::RefreshValues);
                               },
                               [](const CRCView& view) { return view.Engine().IsAcquiring(); }});
}
