/*
 * Gives CExcelDlg its English texts and the cancel event of this class.
 */
#include "reports/CEngExcelDlg.h"

#include "reports/CCancelEvent.h"

namespace {

const CExcelDlg::Texts kTexts = {
    "Excel Export",
    "Export",
    "Cancel",
    "Time Setting",
    "Start Time:",
    "End Time:",
    "Time Range:",
    "The intervening time:",
    "interval",
    "Caption...",
    "Be sure start time less than end time !",
    "Out of Start Time!",
    "Out of End Time!",
    "Be sure the interval is at least 1 !",
    "Fail!",
    "OK!",
};

}  // namespace

CEngExcelDlg::CEngExcelDlg(int language) : CExcelDlg(kTexts, language, false, ClassCancelEvent()) {}

// The local static is created on the first call, so it exists when the constructor hands it on,
// and dialogs of this class share it.
CCancelEvent& CEngExcelDlg::ClassCancelEvent() {
    static CCancelEvent event;
    return event;
}
