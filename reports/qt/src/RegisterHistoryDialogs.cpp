#include "reports/RegisterHistoryDialogs.h"

#include "acquisition/CRCView.h"
#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "charts/CQFileSource.h"
#include "charts/CRRangeView.h"
#include "platform/qt/StoredText.h"
#include "reports/CAddLabDlg.h"
#include "reports/CFileCfgDlg.h"
#include "reports/CFindDlg.h"
#include "reports/CGotoDlg.h"
#include "reports/CLabelBook.h"
#include "reports/CManLabelDlg.h"
#include "reports/CQListView.h"
#include "reports/CRangeDlg.h"
#include "reports/CSPrintDlg.h"
#include "reports/CSetValueDlg.h"
#include "reports/CStatDlg.h"
#include "reports/DialogSupport.h"
#include "reports/FindSteps.h"
#include "reports/ReportTextIds.h"
#include "reports/ValueLabels.h"

namespace {

using Hook = HistoryCommandHooks::Hook;

CQFile* FileOf(const CHCView& view) {
    auto* source = dynamic_cast<CQFileSource*>(view.GetFile());
    return source ? &source->File() : nullptr;
}

bool HasFile(const CHCView& view) {
    return FileOf(view) != nullptr;
}

// The window shows the found time, or the not-found message.
template <typename Window>
void ShowFound(QWidget* owner, Window& window, int64_t found) {
    if (found != 0)
        window.GoToTime(found);
    else
        ShowReportMessage(owner, reportid::kNotFound, QMessageBox::Warning);
}

void OnAddLabel(CHCView& view) {
    CAddLabDlg dialog(&view);
    dialog.SetTime(view.Chart().GetCursorTime());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const uint32_t refused =
            CLabelBook(*FileOf(view)).Add(dialog.GetTime(), QStringToStored(dialog.GetName(), 15)))
        ShowReportMessage(&view, refused, QMessageBox::Critical);
    view.Chart().Refresh();
}

void OnManageLabels(CHCView& view) {
    CManLabelDlg dialog(&view);
    dialog.SetFile(FileOf(view));
    dialog.exec();
    view.Chart().Refresh();
}

void OnGoTo(CHCView& view) {
    CGotoDlg dialog(&view);
    dialog.SetFile(FileOf(view));
    if (dialog.exec() == QDialog::Accepted) {
        view.Chart().GoToTime(dialog.GetTargetTime());
        view.UpdateInfoPanes();
    }
}

void OnRange(CHCView& view) {
    CRangeDlg dialog(&view);
    dialog.SetFile(FileOf(view));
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

void OnFind(CHCView& view) {
    CQFile* file = FileOf(view);
    CFindDlg dialog(&view);
    dialog.SetCriteria(file, &view.Criteria());
    dialog.SetNotifyWindow([&view, file] {
        ShowFound(&view, view.Chart(),
                  FindFromDialog(*file, view.Criteria(), view.Chart().GetCursorTime()));
    });
    dialog.exec();
}

void OnFindNext(CHCView& view) {
    ShowFound(&view, view.Chart(),
              FindAgain(*FileOf(view), view.Criteria(), view.Chart().GetCursorTime()));
}

// The chart takes the file's saved display, or the save failure is shown.
void AfterSave(CHCView& view, bool saved) {
    if (!saved) {
        ShowReportMessage(&view, reportid::kSaveInfoFailed, QMessageBox::Critical);
        return;
    }
    view.Chart().ApplyFileDisplay();
    view.Strip().Layout();
    view.Chart().Refresh();
}

void OnValueLabel(CHCView& view) {
    CQFile* file = FileOf(view);
    CSetValueDlg dialog(&view);
    dialog.SetValues(GetValueLabel(*file, 0), GetValueLabel(*file, 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetValueLabel(*file, 0, dialog.GetValue(0));
    SetValueLabel(*file, 1, dialog.GetValue(1));
    AfterSave(view, file->WriteHeader());
}

void OnFileInfo(CHCView& view) {
    CQFile* file = FileOf(view);
    CFileCfgDlg dialog(&view);
    dialog.SetFile(file);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A segment that could not be rewritten is a failed save as well: a segmented file's
    // WriteHeader only reloads the document.
    const bool applied = dialog.Applied();
    AfterSave(view, file->WriteHeader() && applied);
}

void OnStatistics(CHCView& view) {
    CStatDlg dialog(&view);
    dialog.SetFile(FileOf(view));
    dialog.exec();
}

void OnContinuousPrint(CHCView& view) {
    CSPrintDlg dialog(&view);
    dialog.SetFile(FileOf(view));
    if (dialog.exec() != QDialog::Accepted)
        return;
    view.PrintContinuous(dialog.GetStartTime(), dialog.GetEndTime(), dialog.GetPageCount(),
                         dialog.IsPreview() == 1);
}

// The file information of the acquisition's file, edited over the parent window; true when
// the edit was saved (and the trend chart took it).
bool EditRealtimeFileInfo(CRCView& view, QWidget* parent) {
    CFileCfgDlg dialog(parent);
    dialog.SetFile(&view.File());
    // The poll thread stores the totals meanwhile; the edit never writes them.
    dialog.SetApplyGuard(
        [&view](const std::function<void()>& apply) { view.Engine().WithValuesLocked(apply); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    bool saved = false;
    view.Engine().WithValuesLocked([&view, &saved] { saved = view.File().WriteHeader(); });
    if (!saved) {
        ShowReportMessage(parent, reportid::kSaveInfoFailed, QMessageBox::Critical);
        return false;
    }
    view.Chart().ApplyFileDisplay();
    view.Chart().Refresh();
    return true;
}

void OnRealtimeFileInfo(CRCView& view) {
    EditRealtimeFileInfo(view, &view);
}

// The real-time view the round chart was opened from.
CRCView* RoundChartOwner(const CRRangeView& chart) {
    return qobject_cast<CRCView*>(chart.Owner());
}

void OnRoundChartFileInfo(CRRangeView& chart) {
    if (EditRealtimeFileInfo(*RoundChartOwner(chart), &chart))
        chart.Chart().Relayout();
}

// The data list of a history view searches, goes to times and opens the dialogs over its
// owner's file; the search record is the owner's, so a search goes on from either window.
bool ListHasHistoryFile(const CQListView& list) {
    return list.HistoryOwner() && HasFile(*list.HistoryOwner());
}

void OnListFind(CQListView& list) {
    CHCView& owner = *list.HistoryOwner();
    CQFile* file = FileOf(owner);
    CFindDlg dialog(&list);
    dialog.SetCriteria(file, &owner.Criteria());
    dialog.SetNotifyWindow([&list, &owner, file] {
        ShowFound(&list, list.List(),
                  FindFromDialog(*file, owner.Criteria(), list.List().GetTopTime()));
    });
    dialog.exec();
}

void OnListFindNext(CQListView& list) {
    CHCView& owner = *list.HistoryOwner();
    ShowFound(&list, list.List(),
              FindAgain(*FileOf(owner), owner.Criteria(), list.List().GetTopTime()));
}

void OnListGoTo(CQListView& list) {
    CGotoDlg dialog(&list);
    dialog.SetFile(FileOf(*list.HistoryOwner()));
    if (dialog.exec() == QDialog::Accepted)
        list.List().GoToTime(dialog.GetTargetTime());
}

void OnListStatistics(CQListView& list) {
    OnStatistics(*list.HistoryOwner());
}

void OnListFileInfo(CQListView& list) {
    if (list.HistoryOwner())
        OnFileInfo(*list.HistoryOwner());
    else if (list.RealtimeOwner())
        OnRealtimeFileInfo(*list.RealtimeOwner());
    list.List().Refresh();
}

}  // namespace

void RegisterHistoryDialogs() {
    using namespace cmd;
    const auto labelMode = [](const CHCView& view) {
        return HasFile(view) && view.Chart().GetMode() == 0;
    };
    const auto findActive = [](const CHCView& view) {
        return HasFile(view) && view.Criteria().nActive == 1;
    };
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
    const auto acquiring = [](const CRCView& view) { return view.Engine().IsAcquiring(); };
    RealtimeCommandHooks::Set(kFileInfo, {OnRealtimeFileInfo, acquiring});
    const auto ownerAcquiring = [acquiring](const CRRangeView& chart) {
        const CRCView* owner = RoundChartOwner(chart);
        return owner && acquiring(*owner);
    };
    RoundChartCommandHooks::Set(kFileInfo, {OnRoundChartFileInfo, ownerAcquiring});

    const std::pair<uint32_t, ListCommandHooks::Hook> listHooks[] = {
        {kFind, {OnListFind, ListHasHistoryFile}},
        {kFindNext,
         {OnListFindNext,
          [](const CQListView& list) {
              return ListHasHistoryFile(list) && list.HistoryOwner()->Criteria().nActive == 1;
          }}},
        {kGoTo, {OnListGoTo, ListHasHistoryFile}},
        {kStatistics, {OnListStatistics, ListHasHistoryFile}},
        {kFileInfo,
         {OnListFileInfo,
          [acquiring](const CQListView& list) {
              return ListHasHistoryFile(list) ||
                     (list.RealtimeOwner() && acquiring(*list.RealtimeOwner()));
          }}},
    };
    for (const auto& [id, hook] : listHooks)
        ListCommandHooks::Set(id, hook);
}
