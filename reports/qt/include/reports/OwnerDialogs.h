#pragma once
// What the history trend view and the real-time view open over their own file, and their data
// list opens for them: the totals dialog and the file-information dialog.
class CCumuDlg;
class CHCView;
class CQFile;
class CRCView;
class QWidget;

// The trend view's data file object; null for a file of another kind.
CQFile* HistoryFile(const CHCView& view);

// A fresh modeless totals dialog over the view's file, among the windows that borrow it; the
// real-time view's follows every record.
CCumuDlg* ShowHistoryTotals(CHCView& view);
CCumuDlg* ShowRealtimeTotals(CRCView& view);

// After the trend view's header was written (saved) or failed to be: the chart takes the
// file's display again, or the failure is shown over the parent. Returns saved.
bool ApplySavedDisplay(CHCView& view, bool saved, QWidget* parent);

// The file-information dialog over the parent; on OK the header is written and the view's
// chart takes it, or the failure is shown. True when the edit was saved.
bool EditHistoryFileInfo(CHCView& view, QWidget* parent);
bool EditRealtimeFileInfo(CRCView& view, QWidget* parent);
