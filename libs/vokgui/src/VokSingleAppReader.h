#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QLocalSocket;

// Reads the one message a later start sends over its connection, without blocking: the
// message's length (four bytes, most significant first), then that many bytes of UTF-8.
// A length past the cap, or a message still incomplete when the wait runs out, ends the
// connection unread. Either way the reader deletes itself and its socket afterwards.
class VokSingleAppReader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeaderBytes = 4;

    // Takes the socket over.
    VokSingleAppReader(QLocalSocket* socket, int maxBytes, int waitMs, QObject* parent);

    // The frame of a text: its length, then its bytes; empty when the text is too long.
    static QByteArray frame(const QString& text, int maxBytes);

signals:
    void signal_message(const QString& text);
    void signal_dropped(const QString& reason);

private:
    void readAvailable();
    void drop(const QString& reason);
    void finish();

    QLocalSocket* m_socket;
    const int m_maxBytes;
    QTimer m_wait;
    QByteArray m_bytes;
    bool m_done = false;
};
