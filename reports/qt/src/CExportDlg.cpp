/*
 * Gives CExcelDlg its Chinese texts and the cancel event of this class.
 */
#include "reports/CExportDlg.h"

#include "reports/CCancelEvent.h"

namespace {

const CExcelDlg::Texts kTexts = {
    "Excel 数据导出",
    "导出",
    "取消",
    "时间设置",
    "开始时间：",
    "结束时间：",
    "时间范围：",
    "间    隔:",
    "记录间隔",
    "提示...",
    "请确认 开始时间 < 结束时间！",
    "开始时间超出范围！",
    "结束时间超出范围！",
    "请确认 记录间隔 ≥ 1！",
    "建立文件失败，可能缺少Excel驱动！",
    "输出完成！",
};

}  // namespace

CExportDlg::CExportDlg() : CExcelDlg(kTexts, 0, true, ClassCancelEvent()) {}

// Created on the first call and shared by the dialogs of this class.
CCancelEvent& CExportDlg::ClassCancelEvent() {
    static CCancelEvent event;
    return event;
}
