#include "reports/RegisterReportViews.h"

#include "CMainFrame.h"
#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CQFileSource.h"
#include "reports/CCumuDlg.h"
#include "reports/CCumuShowView.h"

void RegisterReportViews(CMainFrame& frame) {
    frame.SetFileLoader(FileKind::Cumulative,
                        [](const QString& path, QString* reason) -> std::unique_ptr<QWidget> {
                            return CCumuShowView::OpenFile(path, reason);
                        });
    CHCView::SetViewCommand(cmd::kCumulative, [](CHCView& view) {
        if (auto* source = dynamic_cast<CQFileSource*>(view.GetFile()))
            CCumuDlg::ShowFresh(&view, &source->File());
    });
    // While acquiring, the totals follow every record.
    CRCView::SetViewCommand(cmd::kRealtimeTotals, [](CRCView& view) {
        CCumuDlg* dialog = CCumuDlg::ShowFresh(&view, &view.File());
        QObject::connect(&view, &CRCView::RecordWritten, dialog, &CCumuDlg::RefreshValues);
    });
}
