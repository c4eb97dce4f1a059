/*
 * Supplies the English texts for the shared default display dialog; controls, checks and storage
 * are all in the base class.
 */
#include "settings/CEngViewDlg.h"

namespace {

// The %1 in colorLabel must stay, because the base class puts the colour's number there, giving
// "Color 1:" for the first. percentMessage and rangeMessage answer two different results of the Y
// range check.
ViewDlgTexts EnglishTexts() {
    return ViewDlgTexts{
        .language = DialogLanguage::English,
        .caption = QStringLiteral("Dialog"),
        .xGroup = QStringLiteral("X axis display mode"),
        .xShort = QStringLiteral("short time"),
        .xLong = QStringLiteral("long time"),
        .yGroup = QStringLiteral("Y axis display mode"),
        .yPercent = QStringLiteral("percent"),
        .yValue = QStringLiteral("value"),
        .range = QStringLiteral("Range:"),
        .gridGroup = QStringLiteral("Grid display"),
        .gridCount = QStringLiteral("Grid num:"),
        .background = QStringLiteral("Background color:"),
        .gridColor = QStringLiteral("Grid color:"),
        .channelGroup = QStringLiteral("Default Color"),
        .channelNote = QStringLiteral("   Channels cycle using the 8 colors below."),
        .colorLabel = QStringLiteral("Color %1:"),
        .restore = QStringLiteral("Default"),
        .ok = QStringLiteral("OK"),
        .cancel = QStringLiteral("Cancel"),
        .messageCaption = QStringLiteral("Information..."),
        .percentMessage = QStringLiteral("Range of percent display ：0 - 100"),
        .rangeMessage = QStringLiteral("Error about Y axis time range!"),
    };
}

}  // namespace

// The temporary texts may vanish after construction, since the base class keeps its own copy.
CEngViewDlg::CEngViewDlg(_tagViewDef* view, QWidget* parent)
    : CViewDefDlg(view, EnglishTexts(), parent) {}
