#include "reports/LabelRows.h"

#include <QHeaderView>

#include "charts/ValueText.h"
#include "lang/LangText.h"
#include "platform/qt/StoredText.h"
#include "reports/ReportTextIds.h"

void SetLabelColumns(QTableWidget* list) {
    list->setColumnCount(3);
    list->setHorizontalHeaderLabels({ResString(reportid::kColumnNumber),
                                     ResString(reportid::kColumnTime),
                                     ResString(reportid::kColumnLabelName)});
    list->setColumnWidth(0, 42);
    list->setColumnWidth(1, 130);
    list->setColumnWidth(2, 130);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
}

QStringList LabelRowTexts(int k, const BookLabel& label) {
    return {QString::number(k + 1),
            QString::fromStdString(FormatLocalTime(label.time, "%Y-%m-%d %H:%M:%S")),
            StoredToQString(label.text)};
}
