/*
 * Answers modal dialogs while their event loops run: ModalSpy's 10 ms timer names and rejects the
 * active one, and ExpectMessageBox records the next message box and presses its OK.
 */
#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QMessageBox>

void RejectAllModals() {
    // Closing one dialog can leave the one below it active, so the loop asks again.
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

ModalSpy::ModalSpy() {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            m_seen << dialog->metaObject()->className();
            dialog->reject();
        }
    });
    m_timer.start(10);
}

ModalSpy::~ModalSpy() = default;

void ExpectMessageBox(MessageSeen& seen) {
    OnNextModal<QMessageBox>([&seen](QMessageBox* box) {
        seen.text = box->text();
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
}
