/*
 * Receives one length-prefixed UTF-8 message from a local socket, a piece at a time, collecting
 * bytes in m_bytes until the four-byte big-endian header and its whole payload have arrived. Four
 * events end the exchange: completion, an oversized length, the sender disconnecting, or the wait
 * timer firing. Each one passes through m_done and finish(), so only one of signal_message or
 * signal_dropped is ever emitted. frame() builds the same layout for the sending side.
 */
#include "VokSingleAppReader.h"

#include <QLocalSocket>
#include <QtEndian>

VokSingleAppReader::VokSingleAppReader(QLocalSocket* socket, int maxBytes, int waitMs,
                                       QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_maxBytes(maxBytes)
{
    // With the socket as a child of the reader, the deleteLater() in finish() destroys the socket
    // too.
    m_socket->setParent(this);
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this,
            [this] { drop(QStringLiteral("the message did not arrive whole in time")); });
    connect(m_socket, &QLocalSocket::readyRead, this, &VokSingleAppReader::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, [this] {
        // Bytes that arrived before the disconnect are read first. If they complete the message,
        // m_done is set and the drop below does nothing.
        readAvailable();
        drop(QStringLiteral("the sender left before its message was whole"));
    });
    m_wait.start(waitMs);
    // Bytes may have come with the connection already.
    QTimer::singleShot(0, this, &VokSingleAppReader::readAvailable);
}

QByteArray VokSingleAppReader::frame(const QString& text, int maxBytes)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > maxBytes)
        return QByteArray();
    QByteArray header(kHeaderBytes, '\0');
    qToBigEndian(quint32(bytes.size()), header.data());
    return header + bytes;
}

// Written at once: the connection is closed right after the message was taken.
void VokSingleAppReader::answer()
{
    m_socket->write(&kTaken, 1);
    m_socket->flush();
}

void VokSingleAppReader::readAvailable()
{
    if (m_done)
        return;
    // Only the missing header bytes are read at first, so the length can be checked before any
    // payload is taken. For example, with 2 bytes held, at most 2 more are read.
    if (m_bytes.size() < kHeaderBytes)
        m_bytes += m_socket->read(kHeaderBytes - m_bytes.size());
    if (m_bytes.size() < kHeaderBytes)
        return;
    const quint32 length = qFromBigEndian<quint32>(m_bytes.constData());
    if (length > quint32(m_maxBytes)) {
        drop(QStringLiteral("the message is longer than %1 bytes").arg(m_maxBytes));
        return;
    }
    // A length of 10 gives a total of 14. The read asks only for what is still missing, so bytes
    // past the frame stay in the socket.
    const int total = kHeaderBytes + int(length);
    m_bytes += m_socket->read(total - m_bytes.size());
    if (m_bytes.size() < total)
        return;
    m_done = true;
    emit signal_message(QString::fromUtf8(m_bytes.mid(kHeaderBytes)));
    finish();
}

void VokSingleAppReader::drop(const QString& reason)
{
    if (m_done)
        return;
    m_done = true;
    emit signal_dropped(reason);
    finish();
}

void VokSingleAppReader::finish()
{
    m_wait.stop();
    m_socket->abort();
    deleteLater();
}
