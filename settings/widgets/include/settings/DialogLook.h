#pragma once
// The faces of the settings dialogs and the standard prompts of their number fields.
#include <QFont>

class QWidget;

enum class DialogLanguage { Chinese, English };

// 9 points of "宋体" (a CJK face) or "Times New Roman" (its metric twin).
QFont DialogFont(DialogLanguage language);

// The prompt a field shows when its text is not an integer, or not a number: the class
// library's standard prompt, captioned with the program's name.
void PromptForInteger(QWidget* field, DialogLanguage language);
void PromptForNumber(QWidget* field, DialogLanguage language);
// The prompt a field shows when its integer lies outside low .. high, under the dialog's own
// message caption.
void PromptForIntegerIn(QWidget* field, const QString& caption, DialogLanguage language, int low,
                        int high);
