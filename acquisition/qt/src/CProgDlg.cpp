/*
 * Shows the channel being read while a worker sets up, and lets the user cancel. The worker's
 * reports are queued to the dialog's thread, so the widgets are touched only there and the reports
 * take effect in the order they were posted.
 */
#include "acquisition/CProgDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/LangText.h"

namespace {
constexpr uint32_t kDialog = 147;
constexpr uint32_t kCancelButton = 1003;
constexpr uint32_t kChannelText = 61246;  // "读取组态信息：通道 %d"
}  // namespace

CProgDlg::CProgDlg(QWidget* parent)
    : QDialog(parent),
      m_text(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_cancelButton(new QPushButton(ResDialogText(kDialog, kCancelButton), this)) {
    setWindowTitle(ResDialogText(kDialog, 0));
    setModal(true);
    // An equal minimum and maximum make a busy bar, shown until SetRange brings the real upper
    // end.
    m_bar->setRange(0, 0);
    m_text->setMinimumWidth(260);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, &CProgDlg::reject);
}

void CProgDlg::SetText(const QString& text) {
    m_text->setText(text);
}

void CProgDlg::reject() {
    // The flag is set before the handler runs, so IsCancelled is already true inside it.
    m_cancel.store(1);
    if (m_onCancel)
        m_onCancel();
    QDialog::reject();
}

void CProgDlg::SetRange(int upper) {
    QMetaObject::invokeMethod(
        this, [this, upper] { m_bar->setRange(0, upper); }, Qt::QueuedConnection);
}

void CProgDlg::SetPos(int position) {
    QMetaObject::invokeMethod(
        this, [this, position] { m_bar->setValue(position); }, Qt::QueuedConnection);
}

void CProgDlg::SetChannel(int number) {
    QMetaObject::invokeMethod(
        this,
        [this, number] { SetText(ResString(kChannelText).replace("%d", QString::number(number))); },
        Qt::QueuedConnection);
}

void CProgDlg::Finished() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_finished = true;
            if (isVisible())
                accept();
        },
        Qt::QueuedConnection);
}

// The worker may end before the dialog is shown.
void CProgDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The accept is queued because exec shows the dialog before it enters its event loop:
    // accepting here at once would leave exec no loop to end.
    if (m_finished)
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}
