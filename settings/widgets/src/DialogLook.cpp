/*
 * Picks the dialog font for a language and shows the warnings for refused number fields. The
 * public prompts choose only caption and wording; Prompt shows the box and then leads the user
 * back to the field.
 */
#include "settings/DialogLook.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

namespace {

void Prompt(QWidget* field, const QString& caption, const QString& text) {
    // Blocks until the box is closed, so the focus is set afterwards. A null field gives a box
    // without a parent and nothing more.
    QMessageBox::warning(field ? field->window() : nullptr, caption, text);
    if (!field)
        return;
    field->setFocus();
    // The text of a combo box sits in its line edit. One that is not editable has none; the null
    // then fails the next cast and nothing is selected.
    if (auto* combo = qobject_cast<QComboBox*>(field))
        field = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

}  // namespace

QFont DialogFont(DialogLanguage language) {
    QFont font;
    // Families are tried in order, so the later names are fallbacks for machines without the
    // first.
    if (language == DialogLanguage::Chinese)
        font.setFamilies(QStringList{QStringLiteral("宋体"), QStringLiteral("SimSun"),
                                     QStringLiteral("WenQuanYi Zen Hei"),
                                     QStringLiteral("Noto Sans CJK SC")});
    else
        font.setFamilies(
            QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setPointSize(9);
    return font;
}

void PromptForInteger(QWidget* field, DialogLanguage language) {
    Prompt(field, QGuiApplication::applicationDisplayName(),
           language == DialogLanguage::Chinese ? QStringLiteral("请输入一个整数。")
                                               : QStringLiteral("Please enter an integer."));
}

void PromptForNumber(QWidget* field, DialogLanguage language) {
    Prompt(field, QGuiApplication::applicationDisplayName(),
           language == DialogLanguage::Chinese ? QStringLiteral("请输入一个数字。")
                                               : QStringLiteral("Please enter a number."));
}

void PromptForIntegerIn(QWidget* field, const QString& caption, DialogLanguage language, int low,
                        int high) {
    const QString text = language == DialogLanguage::Chinese
                             ? QStringLiteral("请输入一个在 %1 和 %2 之间的整数。")
                             : QStringLiteral("Please enter an integer between %1 and %2.");
    // Each arg call fills the lowest numbered marker left, so low must come first.
    Prompt(field, caption, text.arg(low).arg(high));
}
