#pragma once
// The single real-time frame: the command opens it, or activates it again when it exists.
#include <QObject>
#include <QPointer>

#include "CChildFrame.h"

class QMdiArea;

class CRealtimeOpener : public QObject {
    Q_OBJECT
  public:
    CRealtimeOpener(QMdiArea* mdi, QObject* parent);

    CChildFrame* Open();
    CChildFrame* Frame() const { return m_frame.data(); }

  signals:
    // A status pane text of the real-time view.
    void StatusText(int pane, const QString& text);

  private:
    QMdiArea* m_mdi;
    QPointer<CChildFrame> m_frame;
};
