#pragma once
// What every history dialog does alike: controls named by their control id, texts by dialog
// and control id, message boxes with the program's caption, and the number fields.
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <optional>

#include "reports/ReportTextIds.h"

class CQFile;
class QButtonGroup;
class QLineEdit;
class QWidget;

// The control's id becomes its object name (tests and accessibility tools find it by that).
template <typename Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// A message box with string id's text and the program's caption (or the caption given); a
// null owner gives a box without owner window.
void ShowReportMessage(QWidget* owner, uint32_t textId, QMessageBox::Icon icon,
                       uint32_t captionId = reportid::kCaption);
// The question of string id with Yes and No; true for Yes.
bool AskReportQuestion(QWidget* owner, uint32_t textId);

// The window shows the found time, or the not-found message over the owner.
template <typename Window>
void ShowFound(QWidget* owner, Window& window, int64_t found) {
    if (found != 0)
        window.GoToTime(found);
    else
        ShowReportMessage(owner, reportid::kNotFound, QMessageBox::Warning);
}

// Ticks the group's button of the index; an index without a button ticks nothing.
void CheckButton(QButtonGroup* group, int index);

// The field's number, or the prompt of the interface language and nothing.
std::optional<int> ReadIntField(QLineEdit* field);
std::optional<float> ReadFloatField(QLineEdit* field);
// A float as a number field shows it.
QString FloatFieldText(float value);

// The file start and, on the next line, the file end, "%Y-%m-%d %H-%M-%S".
QString FileSpanText(const CQFile& file);
