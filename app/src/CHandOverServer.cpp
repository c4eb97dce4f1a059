#include "CHandOverServer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace {
constexpr char kReopen = 'R';
}

CHandOverServer::CHandOverServer(QObject* parent) : QObject(parent) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CHandOverServer::OnNewConnection);
}

bool CHandOverServer::Listen(const QString& path) {
    QLocalServer::removeServer(path);  // only the holder of the instance lock gets here
    return m_server.listen(path);
}

bool CHandOverServer::Send(const QString& path, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(&kReopen, 1);
    bool sent = socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    socket.disconnectFromServer();
    return sent;
}

void CHandOverServer::OnNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // The request is answered from the event loop, after the socket's signal has returned:
        // what it opens may show a message box, whose event loop deletes the socket.
        auto read = [this, socket] {
            if (socket->readAll().contains(kReopen))
                QMetaObject::invokeMethod(
                    this, [this] { emit reopenRequested(); }, Qt::QueuedConnection);
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        connect(socket, &QLocalSocket::disconnected, this, [socket, read] {
            read();  // what came together with the disconnection
            socket->deleteLater();
        });
    }
}
