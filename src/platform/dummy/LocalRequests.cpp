// Qt's local sockets: named pipes or sockets, whatever the system has.
#include "platform/Platform.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace dayloom {

std::unique_ptr<QObject> listenForRequests(const QString& name, std::function<void()> onRequest)
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name); // left by a crash
    if (!server->listen(name))
        return nullptr;
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s, onRequest = std::move(onRequest)] {
        while (QLocalSocket* client = s->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, onRequest] {
                // Only the fact of a request counts; its bytes are not looked at.
                client->readAll();
                if (onRequest)
                    onRequest();
            });
        }
    });
    return server;
}

bool sendRequest(const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("show-menu\n");
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

bool endpointAnswers(const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(timeoutMs);
}

} // namespace dayloom
