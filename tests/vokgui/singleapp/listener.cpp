// A local server that stands where a single-instance program might look for its running
// instance, as another user's program could: it listens on every path given, prints
// "READY" once it does, and prints "GOT <json>" with every byte any client sends it.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    for (const QString& path : app.arguments().mid(1)) {
        auto* server = new QLocalServer(&app);
        server->setSocketOptions(QLocalServer::WorldAccessOption);
        if (!server->listen(path)) {
            std::fprintf(stdout, "FAILED %s\n", qPrintable(server->errorString()));
            return 1;
        }
        QObject::connect(server, &QLocalServer::newConnection, server, [server] {
            while (QLocalSocket* socket = server->nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    const QByteArray json =
                        QJsonDocument(QJsonArray{QString::fromLatin1(socket->readAll().toHex())})
                            .toJson(QJsonDocument::Compact);
                    std::fprintf(stdout, "GOT %s\n", json.constData());
                    std::fflush(stdout);
                });
            }
        });
    }
    std::fprintf(stdout, "READY\n");
    std::fflush(stdout);
    return app.exec();
}
