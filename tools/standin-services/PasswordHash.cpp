/*
 * Keeps a password as a random 16-byte salt plus a 32-byte PBKDF2-SHA256 key of the digest,
 * derived with 10000 iterations. A digest is checked by deriving again with the kept salt and
 * comparing the keys. fromHex and the hex getters carry a hash to and from text in the state file.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

const int kSaltBytes = 16;
const int kKeyBytes = 32;
const int kIterations = 10000;

QByteArray fromHexOfSize(const QString& text, int bytes)
{
    // Only lower-case hex of exactly twice the byte count passes, e.g. 32 characters for the salt;
    // upper case or any other length gives an empty array.
    if (text.size() != 2 * bytes)
        return QByteArray();
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return QByteArray();
    }
    return QByteArray::fromHex(text.toLatin1());
}

// Compares in a time that does not depend on where the two differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // ORs the XOR of every byte pair and looks at the result only at the end, so the loop runs
    // over the full length whatever the content.
    char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= char(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QByteArray PasswordHash::derive(const QString& digest, const QByteArray& salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest.toUtf8(), salt,
                                              kIterations, kKeyBytes);
}

PasswordHash PasswordHash::of(const QString& digest)
{
    PasswordHash hash;
    hash.m_salt.resize(kSaltBytes);
    QRandomGenerator::system()->generate(hash.m_salt.begin(), hash.m_salt.end());
    hash.m_key = derive(digest, hash.m_salt);
    return hash;
}

PasswordHash PasswordHash::fromHex(const QString& salt, const QString& key)
{
    PasswordHash hash;
    hash.m_salt = fromHexOfSize(salt, kSaltBytes);
    hash.m_key = fromHexOfSize(key, kKeyBytes);
    // Either part being bad makes the whole hash empty, and an empty hash matches nothing.
    if (hash.m_salt.isEmpty() || hash.m_key.isEmpty())
        return PasswordHash();
    return hash;
}

bool PasswordHash::matches(const QString& digest) const
{
    // An empty hash fails without deriving a key.
    return !isEmpty() && sameBytes(derive(digest, m_salt), m_key);
}

QString PasswordHash::saltHex() const
{
    return QString::fromLatin1(m_salt.toHex());
}

QString PasswordHash::keyHex() const
{
    return QString::fromLatin1(m_key.toHex());
}
