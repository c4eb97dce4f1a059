/*
 * Builds and runs the serial settings dialog that both languages share. The constructor creates
 * the controls from the given texts and then shows the caller's record in them. OnOK reads the
 * controls into a ComChoice, stops at the first bad entry, and lets ApplyComChoice decide what
 * reaches the record. Until that call the record is untouched, so cancelling or a refused entry
 * leaves it as it was. The record is held by pointer and must outlive the dialog.
 */
#include "settings/CComParamDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "platform/CodePage.h"
#include "settings/ComChoices.h"
#include "settings/DataExchange.h"

namespace {

QString FromGbk(std::string_view bytes) {
    return QString::fromStdString(GbkToUtf8(bytes));
}

std::string ToGbk(const QString& text) {
    return Utf8ToGbk(text.toStdString());
}

}  // namespace

CComParamDlg::CComParamDlg(_tagComParam* param, const ComDlgTexts& texts, QWidget* parent)
    : QDialog(parent),
      m_param(param),
      m_language(texts.language),
      m_messageCaption(texts.messageCaption),
      m_intervalTyped(texts.intervalTyped) {
    setWindowTitle(texts.caption);
    setFont(DialogFont(texts.language));
    BuildControls(texts);
    // Must follow BuildControls: it uses the controls and replaces the first item that a combo box
    // selects by itself when filled.
    ShowRecord();
}

QComboBox* CComParamDlg::AddCombo(QGridLayout* grid, int row, const QString& label, const char* id,
                                  bool editable) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(id);
    combo->setEditable(editable);
    // Without NoInsert, pressing Enter would add the typed text to the list, and item indexes
    // would no longer match the constant arrays.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

void CComParamDlg::BuildControls(const ComDlgTexts& texts) {
    auto* grid = new QGridLayout;
    m_address = new QLineEdit(this);
    m_address->setObjectName("10000");
    grid->addWidget(new QLabel(texts.address, this), 0, 0);
    grid->addWidget(m_address, 0, 1);

    m_port = AddCombo(grid, 1, texts.port, "10001", true);
    for (std::string_view item : kPortItems)
        m_port->addItem(FromGbk(item));
    // This limit counts characters, while the record counts GBK bytes, so ApplyComChoice still
    // cuts the name by bytes.
    m_port->lineEdit()->setMaxLength(static_cast<int>(kPortNameMax));

    m_baudrate = AddCombo(grid, 2, texts.baudrate, "10002", false);
    for (int rate : kBaudItems)
        m_baudrate->addItem(QString::number(rate));

    m_interval = AddCombo(grid, 3, texts.interval, "10003", texts.intervalTyped);
    // Items keep the order of kIntervalItems, since OnOK uses the item index to look up the
    // seconds there.
    for (int seconds : kIntervalItems)
        m_interval->addItem(QString::number(seconds));
    if (!texts.intervalUnit.isEmpty())
        grid->addWidget(new QLabel(texts.intervalUnit, this), 3, 2);

    m_parity = AddCombo(grid, 4, texts.parity, "10004", false);
    m_parity->addItems(texts.parityItems);

    auto* ok = new QPushButton(texts.ok, this);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts.cancel, this);
    cancel->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, &CComParamDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CComParamDlg::ShowRecord() {
    m_address->setText(QString::number(m_param->nAddress));

    // strnlen stops at the end of the array even if the stored name has no NUL.
    const std::string_view port(m_param->szPort, strnlen(m_param->szPort, sizeof m_param->szPort));
    m_port->setCurrentIndex(FindPortItem(port));
    // A name outside the list, such as "COM12", is shown as typed text instead.
    if (m_port->currentIndex() < 0)
        m_port->setEditText(FromGbk(port));

    m_baudrate->setCurrentIndex(FindBaudItem(m_param->nBaudrate));
    // A typed interval is shown as text, so 45 appears although no item has it. A list-only box
    // shows nothing selected for 45.
    if (m_intervalTyped) {
        m_interval->setCurrentIndex(-1);
        m_interval->setEditText(QString::number(m_param->nInterval));
    } else {
        m_interval->setCurrentIndex(FindIntervalItem(m_param->nInterval));
    }
    // A parity beyond the list selects nothing; OnOK then passes -1 and the stored value stays.
    const bool parityListed = m_param->nParity >= 0 && m_param->nParity < m_parity->count();
    m_parity->setCurrentIndex(parityListed ? m_param->nParity : -1);
}

// On failure the user is prompted at the field, value keeps its old content, and the caller must
// stop.
bool CComParamDlg::ReadInteger(QWidget* field, const QString& text, int& value) {
    const std::optional<int> parsed = ParseDdxInt(text.toStdString());
    if (!parsed) {
        PromptForInteger(field, m_language);
        return false;
    }
    value = *parsed;
    return true;
}

void CComParamDlg::OnOK() {
    ComChoice choice;
    if (!ReadInteger(m_address, m_address->text(), choice.address))
        return;
    if (!IsStationAddress(choice.address)) {
        PromptForIntegerIn(m_address, m_messageCaption, m_language, kStationLow, kStationHigh);
        return;
    }
    // A typed interval is read from the text even if it was picked from the list. Without typing,
    // an empty selection leaves the optional empty, which keeps the stored interval.
    if (m_intervalTyped) {
        int typed = 0;
        if (!ReadInteger(m_interval, m_interval->currentText(), typed))
            return;
        choice.interval = typed;
    } else if (m_interval->currentIndex() >= 0) {
        choice.interval = kIntervalItems[m_interval->currentIndex()];
    }
    choice.port = ToGbk(m_port->currentText());
    choice.baudItem = m_baudrate->currentIndex();
    choice.parityItem = m_parity->currentIndex();
    // Runs only after all checks have passed, and before accept() ends exec(), so the caller finds
    // the record updated.
    ApplyComChoice(choice, *m_param);
    accept();
}
