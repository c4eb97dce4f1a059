#pragma once
// Acts on modal windows from inside their own event loop: OnNextModal<T> waits (up to five
// seconds) for a modal window of type T and runs the action on it. A window that never comes
// is a test failure, and every modal window still open then is rejected so the test ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

void RejectAllModals();

template <typename Window>
void OnNextModal(std::function<void(Window*)> action) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action]() {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(window);
        } else if ((*waited += 10) > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal " << Window::staticMetaObject.className() << " appeared";
            RejectAllModals();
        }
    });
    timer->start(10);
}

// Names every modal window that shows up while the watcher lives, and closes it.
class ModalSpy {
  public:
    ModalSpy();
    ~ModalSpy();
    const QStringList& Seen() const { return m_seen; }

  private:
    QTimer m_timer;
    QStringList m_seen;
};

// A message box's text, caption and icon, taken when it shows; it is then closed with OK.
struct MessageSeen {
    QString text;
    QString caption;
    int icon = -1;
};
void ExpectMessageBox(MessageSeen& seen);
