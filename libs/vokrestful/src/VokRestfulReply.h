#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace Vok {

// One HTTP/1.1 exchange on a connection of its own, closed once the reply is whole. The
// connection is read on the reply's thread, at most VokRestfulRequest::kReadBytes at a time,
// and every piece of the body is told (readyRead, downloadProgress) before the next is read:
// while the thread is busy nothing is read and the peer waits, so the reply never holds
// more than its readers have been told of plus one piece.
//
// Outcomes are those of Qt's own HTTP replies: connection errors mapped to NetworkError, an
// HTTP error status as its NetworkError once the body is in, OperationCanceledError on
// abort(). Redirects are not followed. TLS uses the request's SSL configuration; an SSL
// error is told by sslErrors() and fails the reply.
class VokRestfulReply : public QNetworkReply
{
    Q_OBJECT
public:
    VokRestfulReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                    const QByteArray& body, QObject* parent = nullptr);

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    enum class Stage { Head, Length, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    void connectToServer();
    void sendRequest();
    void readSocket();
    void socketError(QAbstractSocket::SocketError code);
    // Takes the reply's head from m_raw once it is all there; may end the reply.
    void readHead();
    bool takeHead(const QByteArray& head);
    // Takes what m_raw holds of the body into m_body; may end the reply.
    void readBody();
    // A CRLF-ended line of the chunked framing, without its end; false while it is not all
    // there, or when it is too long (the reply is then ended).
    bool takeLine(QByteArray* line);
    void takeBody(qint64 bytes);
    // Closes the connection and finishes the reply from the event loop, where its receivers
    // may delete it.
    void end(QNetworkReply::NetworkError code, const QString& message);
    void endWithStatus();
    void complete(QNetworkReply::NetworkError code, const QString& message);
    void closeSocket();

    const QByteArray m_requestBody;
    QAbstractSocket* m_socket = nullptr;
    bool m_ended = false;
    Stage m_stage = Stage::Head;
    QByteArray m_raw;  // read from the connection, not parsed yet
    QByteArray m_body; // told, not read by the receiver yet
    qint64 m_received = 0;
    qint64 m_total = -1;    // announced body length
    qint64 m_remaining = 0; // of the body or of the current chunk
};

} // namespace Vok
