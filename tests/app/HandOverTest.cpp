#include <gtest/gtest.h>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>

#include "CHandOverServer.h"
#include "TempFolder.h"

namespace {

// What the running instance opens on a hand-over may show a message box: its event loop sees
// the sender hang up, and the socket goes away under it. The request is answered once, and the
// program lives on.
TEST(HandOver, AMessageBoxOpenedForTheRequestOutlivesTheSocket) {
    TempFolder folder;
    const QString path = QString::fromStdString(folder.File("handover"));
    CHandOverServer server;
    ASSERT_TRUE(server.Listen(path));
    QLocalSocket sender;
    int requests = 0;
    QObject::connect(&server, &CHandOverServer::reopenRequested, [&requests, &sender] {
        ++requests;
        sender.disconnectFromServer();  // the second instance ends while the box is up
        QEventLoop modal;               // as QMessageBox::exec runs one
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
    });
    sender.connectToServer(path);
    ASSERT_TRUE(sender.waitForConnected(2000));
    sender.write("R");  // the request to open the file "LastDir" holds
    ASSERT_TRUE(sender.waitForBytesWritten(2000));
    EXPECT_TRUE(QTest::qWaitFor([&requests] { return requests == 1; }, 3000));
    QTest::qWait(400);
    EXPECT_EQ(requests, 1);
}

}  // namespace
