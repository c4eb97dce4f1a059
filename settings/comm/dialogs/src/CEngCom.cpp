/*
 * Supplies the English texts for the shared serial settings dialog, with the interval limited to
 * its list.
 */
#include "settings/CEngCom.h"

namespace {

// As the interval cannot be typed, a stored value outside the list, such as 45, shows no selection
// and survives OK unless the user picks an item.
ComDlgTexts EnglishTexts() {
    return ComDlgTexts{
        .language = DialogLanguage::English,
        .caption = QStringLiteral("Comm Settting"),
        .messageCaption = QStringLiteral("Information..."),
        .address = QStringLiteral("Address:"),
        .port = QStringLiteral("Comm:"),
        .baudrate = QStringLiteral("Baudrate:"),
        .interval = QStringLiteral("Interval:"),
        .intervalUnit = QString(),
        .parity = QStringLiteral("Parity:"),
        // The fourth, empty item stands in the list; choosing it keeps the stored parity.
        .parityItems = {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                        QString()},
        .ok = QStringLiteral("OK"),
        .cancel = QStringLiteral("Cancel"),
        .intervalTyped = false,
    };
}

}  // namespace

CEngCom::CEngCom(_tagComParam* param, QWidget* parent)
    : CComParamDlg(param, EnglishTexts(), parent) {}
