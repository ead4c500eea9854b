#pragma once

#include <QByteArray>
#include <QString>

// How the services keep a password: the digest a client signs in with is never kept
// itself, only a salted PBKDF2-SHA256 key derived from it, so that the state file holds
// nothing a client could sign in with. An empty hash matches no digest.
class PasswordHash
{
public:
    PasswordHash() = default;

    // A new salt and the key of digest.
    static PasswordHash of(const QString& digest);
    // A hash as kept in the state file: salt and key in lower-case hex; an empty hash
    // when either is not hex of the right length.
    static PasswordHash fromHex(const QString& salt, const QString& key);

    bool isEmpty() const { return m_key.isEmpty(); }
    bool matches(const QString& digest) const;
    QString saltHex() const;
    QString keyHex() const;

private:
    static QByteArray derive(const QString& digest, const QByteArray& salt);

    QByteArray m_salt;
    QByteArray m_key;
};
