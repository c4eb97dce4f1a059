#pragma once
// The faces of the settings dialogs and the standard prompts of their number fields.
#include <QFont>

class QWidget;

enum class DialogLanguage { Chinese, English };

// 9 points of "宋体" (a CJK face) or "Times New Roman" (its metric twin).
QFont DialogFont(DialogLanguage language);

// The prompt a field shows when its text is not an integer, or not a number.
void PromptForInteger(QWidget* field, DialogLanguage language);
void PromptForNumber(QWidget* field, DialogLanguage language);
// The prompt a field shows when its integer lies outside low .. high.
void PromptForIntegerIn(QWidget* field, DialogLanguage language, int low, int high);
