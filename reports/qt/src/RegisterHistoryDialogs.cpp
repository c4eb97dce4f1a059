/*
 * Connects the menu commands of the history, real-time and round chart views to the dialogs that
 * serve them. RegisterHistoryDialogs pairs a command id with a handler and a test on the view, and
 * stores the pair in the hook table for that kind of view. A typical handler fills a dialog from
 * the view and its file, runs it modally, and on acceptance passes the result to the chart or the
 * file. The handlers use the file or the owner view without checking for null, so they depend on
 * the test they are registered with.
 */
#include "reports/RegisterHistoryDialogs.h"

#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CRRangeView.h"
#include "platform/qt/StoredText.h"
#include "reports/CAddLabDlg.h"
#include "reports/CFindDlg.h"
#include "reports/CGotoDlg.h"
#include "reports/CLabelBook.h"
#include "reports/CManLabelDlg.h"
#include "reports/CRangeDlg.h"
#include "reports/CSPrintDlg.h"
#include "reports/CSetValueDlg.h"
#include "reports/CStatDlg.h"
#include "reports/DialogSupport.h"
#include "reports/FindSteps.h"
#include "reports/OwnerDialogs.h"
#include "reports/ReportTextIds.h"
#include "reports/ValueLabels.h"

namespace {

using Hook = HistoryCommandHooks::Hook;

bool HasFile(const CHCView& view) {
    return HistoryFile(view) != nullptr;
}

// Proposes the cursor's time for the new label. Add returns 0 on success; a non-zero result is the
// id of the message text to show.
void OnAddLabel(CHCView& view) {
    CAddLabDlg dialog(&view);
    dialog.SetTime(view.Chart().GetCursorTime());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const uint32_t refused = CLabelBook(*HistoryFile(view))
                                     .Add(dialog.GetTime(), QStringToStored(dialog.GetName(), 15)))
        ShowReportMessage(&view, refused, QMessageBox::Critical);
    // Reached after a refused label too; only cancelling the dialog skips the redraw.
    view.Chart().Refresh();
}

void OnManageLabels(CHCView& view) {
    CManLabelDlg dialog(&view);
    dialog.SetFile(HistoryFile(view));
    dialog.exec();
    // Redraws whatever the dialog returned, because exec()'s result is not looked at.
    view.Chart().Refresh();
}

void OnGoTo(CHCView& view) {
    CGotoDlg dialog(&view);
    dialog.SetFile(HistoryFile(view));
    if (dialog.exec() == QDialog::Accepted) {
        view.Chart().GoToTime(dialog.GetTargetTime());
        view.UpdateInfoPanes();
    }
}

// Offers the range the chart shows now as the starting values; start and end are then reused for
// the user's answer.
void OnRange(CHCView& view) {
    CRangeDlg dialog(&view);
    dialog.SetFile(HistoryFile(view));
    int64_t start = 0;
    int64_t end = 0;
    view.Chart().GetTimeRange(&start, &end);
    dialog.SetRange(start, end);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetRange(&start, &end);
    view.Chart().ZoomToSelection(start, end);
    view.UpdateInfoPanes();
}

// The dialog gets a pointer to the view's own criteria, not a copy, so OnFindNext later works with
// the same object.
void OnFind(CHCView& view) {
    CQFile* file = HistoryFile(view);
    CFindDlg dialog(&view);
    dialog.SetCriteria(file, &view.Criteria());
    // The callback holds a reference to the view and the file pointer, so both must stay valid
    // while the dialog is open. Each call reads the cursor time afresh.
    dialog.SetNotifyWindow([&view, file] {
        ShowFound(&view, view.Chart(),
                  FindFromDialog(*file, view.Criteria(), view.Chart().GetCursorTime()));
    });
    dialog.exec();
}

// Repeats the search from the cursor without a dialog; findActive guards it.
void OnFindNext(CHCView& view) {
    ShowFound(&view, view.Chart(),
              FindAgain(*HistoryFile(view), view.Criteria(), view.Chart().GetCursorTime()));
}

// Edits the file's two value labels, at index 0 and 1.
void OnValueLabel(CHCView& view) {
    CQFile* file = HistoryFile(view);
    CSetValueDlg dialog(&view);
    dialog.SetValues(GetValueLabel(*file, 0), GetValueLabel(*file, 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both labels must be set before WriteHeader() runs in the last step, or the header would be
    // saved with the old ones. The outcome of that write goes to ApplySavedDisplay.
    SetValueLabel(*file, 0, dialog.GetValue(0));
    SetValueLabel(*file, 1, dialog.GetValue(1));
    ApplySavedDisplay(view, file->WriteHeader(), &view);
}

void OnFileInfo(CHCView& view) {
    EditHistoryFileInfo(view, &view);
}

void OnStatistics(CHCView& view) {
    CStatDlg dialog(&view);
    dialog.SetFile(HistoryFile(view));
    dialog.exec();
}

void OnContinuousPrint(CHCView& view) {
    CSPrintDlg dialog(&view);
    dialog.SetFile(HistoryFile(view));
    if (dialog.exec() != QDialog::Accepted)
        return;
    view.PrintContinuous(dialog.GetStartTime(), dialog.GetEndTime(), dialog.GetPageCount(),
                         dialog.IsPreview() == 1);
}

void OnRealtimeFileInfo(CRCView& view) {
    EditRealtimeFileInfo(view, &view);
}

// The real-time view the round chart was opened from.
CRCView* RoundChartOwner(const CRRangeView& chart) {
    // The cast gives null when Owner() is null or is some other kind of object; the round chart's
    // test below relies on this.
    return qobject_cast<CRCView*>(chart.Owner());
}

// The chart is laid out again only when the edit reports true.
void OnRoundChartFileInfo(CRRangeView& chart) {
    if (EditRealtimeFileInfo(*RoundChartOwner(chart), &chart))
        chart.Chart().Relayout();
}

}  // namespace

void RegisterHistoryDialogs() {
    using namespace cmd;
    // Adding a label needs an open file and also chart mode 0.
    const auto labelMode = [](const CHCView& view) {
        return HasFile(view) && view.Chart().GetMode() == 0;
    };
    // Find next needs criteria marked active, so there is something to repeat.
    const auto findActive = [](const CHCView& view) {
        return HasFile(view) && view.Criteria().nActive == 1;
    };
    // Each entry holds a command id, its handler and its test. A new handler that dereferences
    // HistoryFile needs a test that includes HasFile.
    const std::pair<uint32_t, Hook> hooks[] = {
        {kAddLabel, {OnAddLabel, labelMode}},
        {kManageLabels, {OnManageLabels, HasFile}},
        {kGoTo, {OnGoTo, HasFile}},
        {kRange, {OnRange, HasFile}},
        {kFind, {OnFind, HasFile}},
        {kFindNext, {OnFindNext, findActive}},
        {kValueLabel, {OnValueLabel, HasFile}},
        {kFileInfo, {OnFileInfo, HasFile}},
        {kStatistics, {OnStatistics, HasFile}},
        {kContinuousPrint, {OnContinuousPrint, HasFile}},
    };
    for (const auto& [id, hook] : hooks)
        HistoryCommandHooks::Set(id, hook);
    // kFileInfo is registered in three separate tables, one for each kind of view, each with its
    // own handler and test.
    RealtimeCommandHooks::Set(kFileInfo, {OnRealtimeFileInfo, [](const CRCView& view) {
                                              return view.Engine().IsAcquiring();
                                          }});
    // The round chart edits its acquisition's file while acquiring and after a stop alike.
    RoundChartCommandHooks::Set(kFileInfo, {OnRoundChartFileInfo, [](const CRRangeView& chart) {
                                                // OnRoundChartFileInfo dereferences the owner, so
                                                // this test must stay at least this strict.
                                                return RoundChartOwner(chart) != nullptr;
                                            }});
}
