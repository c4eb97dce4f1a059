#pragma once
// The hand-over between instances: the running instance listens on a local socket with a
// fixed name; a second start connects and asks it to open the file "LastDir" now holds. The
// request carries no data, so nothing a peer sends can steer what is opened.
#include <QLocalServer>
#include <QObject>

class CHandOverServer : public QObject {
    Q_OBJECT
  public:
    explicit CHandOverServer(QObject* parent = nullptr);

    // The running instance's side; a socket left by an instance that has ended is replaced.
    bool Listen(const QString& path);
    // The second instance's side: tries for up to timeoutMs (the running instance may still be
    // starting); false when no instance answered.
    static bool Send(const QString& path, int timeoutMs);

  signals:
    void reopenRequested();

  private:
    void OnNewConnection();

    QLocalServer m_server;
};
