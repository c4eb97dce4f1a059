#include "CModalAnswers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

CModalAnswers::CModalAnswers() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

void CModalAnswers::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal == m_fileDialog) {
        SettleFile();
        return;
    }
    if (modal == nullptr || m_answers.empty())
        return;
    const Answer answer = m_answers.front();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && answer.kind == kBox) {
        m_answers.pop_front();
        m_texts << box->text();
        box->button(static_cast<QMessageBox::StandardButton>(answer.button))->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal);
               dialog && answer.kind == kFileDialog) {
        m_answers.pop_front();
        m_proposed << dialog->selectedFiles().value(0);
        if (answer.path.isEmpty()) {
            dialog->reject();
            return;
        }
        m_fileDialog = dialog;
        m_filePath = answer.path;
        m_settleTicks = 0;
        SettleFile();
    }
}

void CModalAnswers::SettleFile() {
    QFileDialog* dialog = m_fileDialog;
    const QStringList wanted{m_filePath};
    if (dialog->selectedFiles() != wanted) {
        if (++m_settleTicks > kSettleTicks) {
            ADD_FAILURE() << "the file dialog never took " << m_filePath.toStdString()
                          << "; it reports " << dialog->selectedFiles().join(' ').toStdString();
            m_fileDialog = nullptr;
            dialog->reject();
            return;
        }
        // The file name field keeps its text while it has the focus, and fills in the names
        // the list selects while it has not; the directory loads in the background. So the
        // path is set without the focus there, and the dialog is accepted only once it holds.
        if (QWidget* focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(m_filePath);
        // A folder that does not exist cannot be selected: the path is typed in whole.
        if (dialog->selectedFiles() != wanted)
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(m_filePath);
        return;
    }
    // Queued: the question whether to replace an existing file is a modal box of its own,
    // which this timer can only answer once its own slot has returned. Until then the
    // dialog may still change its selection: the next poll settles it again.
    QMetaObject::invokeMethod(
        &m_timer,
        [this, wanted] {
            QFileDialog* dialog = m_fileDialog;
            if (dialog == nullptr || dialog->selectedFiles() != wanted)
                return;
            m_fileDialog = nullptr;
            static_cast<QDialog*>(dialog)->accept();  // public there
        },
        Qt::QueuedConnection);
}
