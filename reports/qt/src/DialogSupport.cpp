/*
 * Shared helpers for the report dialogs: message boxes, reading and formatting of number fields,
 * and the text for a file's time span. Message texts come from resource ids.
 */
#include "reports/DialogSupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>

#include "charts/ValueText.h"
#include "datafile/CQFile.h"
#include "lang/LangText.h"
#include "platform/ProgramSettings.h"
#include "platform/TimeFormats.h"
#include "settings/DataExchange.h"
#include "settings/DialogLook.h"

namespace {

DialogLanguage PromptLanguage() {
    return GetInterfaceLanguage() == 1 ? DialogLanguage::English : DialogLanguage::Chinese;
}

}  // namespace

void ShowReportMessage(QWidget* owner, uint32_t textId, QMessageBox::Icon icon,
                       uint32_t captionId) {
    QMessageBox box(icon, ResString(captionId), ResString(textId), QMessageBox::Ok, owner);
    box.exec();
}

bool AskReportQuestion(QWidget* owner, uint32_t textId) {
    QMessageBox box(QMessageBox::Question, ResString(reportid::kCaption), ResString(textId),
                    QMessageBox::Yes | QMessageBox::No, owner);
    // Only Yes counts as consent; dismissing the box by its close button or Escape gives false.
    return box.exec() == QMessageBox::Yes;
}

void CheckButton(QButtonGroup* group, int index) {
    // An index without a button leaves the group's current choice as it is.
    if (QAbstractButton* button = group->button(index))
        button->setChecked(true);
}

// An empty result means the text did not parse and the user has already been prompted, so the
// caller should just stop. Zero is a valid result, so test the optional and not the number.
std::optional<int> ReadIntField(QLineEdit* field) {
    const std::optional<int> n = ParseDdxInt(field->text().toStdString());
    if (!n)
        PromptForInteger(field, PromptLanguage());
    return n;
}

std::optional<float> ReadFloatField(QLineEdit* field) {
    const std::optional<float> v = ParseDdxFloat(field->text().toStdString());
    if (!v)
        PromptForNumber(field, PromptLanguage());
    return v;
}

QString FloatFieldText(float value) {
    return QString::fromStdString(FormatDdxFloat(value));
}

QString FileSpanText(const CQFile& file) {
    return QString::fromStdString(FormatLocalTime(file.GetStartTime(), timefmt::kDateTimeDashed) +
                                  '\n' +
                                  FormatLocalTime(file.GetEndTime(), timefmt::kDateTimeDashed));
}
