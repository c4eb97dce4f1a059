/*
 * Opens the totals and file information dialogs for the history and realtime views. The totals
 * dialogs are registered with their view under the command that opens them. The edit functions run
 * a dialog, write the file header and refresh the chart only if the save succeeded. For the
 * realtime file, both applying the edit and writing the header run under the engine's value lock.
 */
#include "reports/OwnerDialogs.h"

#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CQFileSource.h"
#include "reports/CCumuDlg.h"
#include "reports/CFileCfgDlg.h"
#include "reports/DialogSupport.h"
#include "reports/ReportTextIds.h"

CQFile* HistoryFile(const CHCView& view) {
    // Gives null when the view has no source or its source is not a CQFileSource.
    auto* source = dynamic_cast<CQFileSource*>(view.GetFile());
    return source ? &source->File() : nullptr;
}

CCumuDlg* ShowHistoryTotals(CHCView& view) {
    CCumuDlg* dialog = CCumuDlg::ShowFresh(&view, HistoryFile(view));
    view.Borrowed().Set(cmd::kCumulative, dialog);
    return dialog;
}

CCumuDlg* ShowRealtimeTotals(CRCView& view) {
    CCumuDlg* dialog = CCumuDlg::ShowFresh(&view, &view.File());
    view.Borrowed().Set(cmd::kRealtimeTotals, dialog);
    // With the dialog as receiver, Qt drops this connection when the dialog is destroyed.
    QObject::connect(&view, &CRCView::RecordAdded, dialog, &CCumuDlg::RefreshValues);
    return dialog;
}

bool ApplySavedDisplay(CHCView& view, bool saved, QWidget* parent) {
    if (!saved) {
        ShowReportMessage(parent, reportid::kSaveInfoFailed, QMessageBox::Critical);
        return false;
    }
    view.Chart().ApplyFileDisplay();
    view.Strip().Layout();
    view.Chart().Refresh();
    return true;
}

bool EditHistoryFileInfo(CHCView& view, QWidget* parent) {
    CQFile* file = HistoryFile(view);
    CFileCfgDlg dialog(parent);
    dialog.SetFile(file);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A segment that could not be rewritten is a failed save as well: a segmented file's
    // WriteHeader only reloads the document.
    const bool applied = dialog.Applied();
    // WriteHeader stands first so that it runs even when applied is false; swapping the operands
    // would skip it.
    return ApplySavedDisplay(view, file->WriteHeader() && applied, parent);
}

bool EditRealtimeFileInfo(CRCView& view, QWidget* parent) {
    CFileCfgDlg dialog(parent);
    dialog.SetFile(&view.File());
    // The poll thread stores the totals meanwhile; the edit never writes them.
    dialog.SetApplyGuard(
        [&view](const std::function<void()>& apply) { view.Engine().WithValuesLocked(apply); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool saved = false;
    // The lock covers just the write. The failure message comes after it, so an open box does not
    // hold up the poll thread.
    view.Engine().WithValuesLocked([&view, &saved] { saved = view.File().WriteHeader(); });
    if (!saved) {
        ShowReportMessage(parent, reportid::kSaveInfoFailed, QMessageBox::Critical);
        return false;
    }
    view.Chart().ApplyFileDisplay();
    view.Chart().Refresh();
    return true;
}
