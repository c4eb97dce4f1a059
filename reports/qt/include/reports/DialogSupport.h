#pragma once
// What every history dialog does alike: controls named by their control id, texts by dialog
// and control id, message boxes with the program's caption, and the number fields.
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <optional>

class CQFile;
class QLineEdit;
class QWidget;

// The control's id becomes its object name (tests and accessibility tools find it by that).
template <typename Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// A message box with string id's text and caption string 61236 (or the caption given); a
// null owner gives a box without owner window.
void ShowReportMessage(QWidget* owner, uint32_t textId, QMessageBox::Icon icon,
                       uint32_t captionId = 61236);
// The question of string id with Yes and No; true for Yes.
bool AskReportQuestion(QWidget* owner, uint32_t textId);

// The field's number, or the prompt of the interface language and nothing.
std::optional<int> ReadIntField(QLineEdit* field);
std::optional<float> ReadFloatField(QLineEdit* field);
// A float as a number field shows it.
QString FloatFieldText(float value);

// The file start and, on the next line, the file end, "%Y-%m-%d %H-%M-%S".
QString FileSpanText(const CQFile& file);
