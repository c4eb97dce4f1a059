#include "reports/LabelRows.h"

#include <QHeaderView>
#include <algorithm>

#include "charts/ValueText.h"
#include "lang/LangText.h"
#include "platform/TimeFormats.h"
#include "platform/qt/StoredText.h"
#include "reports/ReportTextIds.h"

namespace {

// Room beside a cell's text: the editable list draws it 6 pixels in and highlights 4 beyond.
constexpr int kCellPadding = 12;

}  // namespace

void SetLabelColumns(QTableWidget* list) {
    list->setColumnCount(3);
    list->setHorizontalHeaderLabels({ResString(reportid::kColumnNumber),
                                     ResString(reportid::kColumnTime),
                                     ResString(reportid::kColumnLabelName)});
    list->setColumnWidth(0, 42);
    // A time stays on one line: its column takes the width of the widest time in the list's
    // font (digits are as wide as each other) when 130 pixels are not enough.
    const int timeWidth =
        list->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + kCellPadding;
    list->setColumnWidth(1, std::max(130, timeWidth));
    list->setColumnWidth(2, 130);
    list->setWordWrap(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
}

QStringList LabelRowTexts(int k, const BookLabel& label) {
    return {QString::number(k + 1),
            QString::fromStdString(FormatLocalTime(label.time, timefmt::kDateTime)),
            StoredToQString(label.text)};
}
