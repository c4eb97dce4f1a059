#include "CModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

CModalAnswers::CModalAnswers() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

void CModalAnswers::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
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
        dialog->selectFile(answer.path);
        // Queued: the question whether to replace an existing file is a modal box of its own,
        // which this timer can only answer once its own slot has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
}
