/*
 * Supplies the Chinese texts for the shared serial settings dialog and lets the interval be typed.
 */
#include "settings/CComSetDlg.h"

namespace {

// The order of parityItems matters: an item's index is stored as nParity, so 0 is none, 1 odd and
// 2 even.
ComDlgTexts ChineseTexts() {
    return ComDlgTexts{
        .language = DialogLanguage::Chinese,
        .caption = QStringLiteral("串口参数设置"),
        .messageCaption = QStringLiteral("提示..."),
        .address = QStringLiteral("设备地址："),
        .port = QStringLiteral("串口："),
        .baudrate = QStringLiteral("波特率："),
        .interval = QStringLiteral("采样时间："),
        .intervalUnit = QStringLiteral("秒"),
        .parity = QStringLiteral("校验："),
        .parityItems = {QStringLiteral("无校验"), QStringLiteral("奇校验"),
                        QStringLiteral("偶校验")},
        .ok = QStringLiteral("确认"),
        .cancel = QStringLiteral("取消"),
        .intervalTyped = true,
    };
}

}  // namespace

CComSetDlg::CComSetDlg(_tagComParam* param, QWidget* parent)
    : CComParamDlg(param, ChineseTexts(), parent) {}
