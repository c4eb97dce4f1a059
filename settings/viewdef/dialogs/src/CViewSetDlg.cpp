/*
 * Supplies the Chinese wording of the default display dialog. The constructor builds the table of
 * texts and hands it to CViewDefDlg with the record and the parent; nothing else is added to the
 * base class here.
 */
#include "settings/CViewSetDlg.h"

namespace {

ViewDlgTexts ChineseTexts() {
    // Designated initializers must follow the order in which ViewDlgTexts declares its members. A
    // member left out here compiles and takes its default.
    return ViewDlgTexts{
        .language = DialogLanguage::Chinese,
        .caption = QStringLiteral("缺省显示参数设置"),
        .xGroup = QStringLiteral("X 轴显示方式"),
        .xShort = QStringLiteral("短时间"),
        .xLong = QStringLiteral("长时间"),
        .yGroup = QStringLiteral("Y 轴显示方式"),
        .yPercent = QStringLiteral("百分比"),
        .yValue = QStringLiteral("数值"),
        .range = QStringLiteral("范围："),
        .gridGroup = QStringLiteral("栅格显示"),
        .gridCount = QStringLiteral("栅格数："),
        .background = QStringLiteral("背景色："),
        .gridColor = QStringLiteral("栅格色："),
        .channelGroup = QStringLiteral("缺省通道颜色"),
        .channelNote = QStringLiteral("    定义缺省8种通道颜色，若通道数多于8个，则循环显示。"),
        .colorLabel = QStringLiteral("颜色%1："),
        .restore = QStringLiteral("恢复缺省值"),
        .ok = QStringLiteral("确定"),
        .cancel = QStringLiteral("取消"),
        .messageCaption = QStringLiteral("提示..."),
        .percentMessage = QStringLiteral("百分比模式显示范围：0 - 100"),
        .rangeMessage = QStringLiteral("Y轴显示范围设置错误！"),
    };
}

}  // namespace

CViewSetDlg::CViewSetDlg(_tagViewDef* view, QWidget* parent)
    : CViewDefDlg(view, ChineseTexts(), parent) {}
