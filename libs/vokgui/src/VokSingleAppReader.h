#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QLocalSocket;

// Reads the one message a later start sends over its connection, without blocking: the
// message's length (four bytes, most significant first), then that many bytes of UTF-8.
// A length past the cap, or a message still incomplete when the wait runs out, ends the
// connection unread. A receiver of signal_message that takes the message calls answer()
// from it: the sender then knows it was taken. Either way the reader deletes itself and
// its socket afterwards.
class VokSingleAppReader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeaderBytes = 4;
    // The one byte that tells a later start its message was taken.
    static constexpr char kTaken = '\x06';

    // Takes the socket over.
    VokSingleAppReader(QLocalSocket* socket, int maxBytes, int waitMs, QObject* parent);

    // The frame of a text: its length, then its bytes; empty when the text is too long.
    static QByteArray frame(const QString& text, int maxBytes);

    // Tells the sender that its message was taken.
    void answer();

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
