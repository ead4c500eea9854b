/*
 * Keeps secrets in a hash and answers each call through a zero-delay timer on context, so a
 * callback never runs inside the call that asked. setAvailable switches the whole store: while
 * off, reads, writes and removals leave the hash alone and answer Failed.
 */
#include "system/InMemorySecretStore.h"

#include <QTimer>

InMemorySecretStore::InMemorySecretStore(QObject* parent)
    : SecretStore(parent)
{
}

void InMemorySecretStore::setAvailable(bool available)
{
    m_available = available;
}

QHash<QString, QString> InMemorySecretStore::secrets() const
{
    return m_secrets;
}

void InMemorySecretStore::readSecret(const QString& key, QObject* context, ReadDone done)
{
    Result result = Result::Failed;
    QString secret;
    if (m_available) {
        const auto it = m_secrets.constFind(key);
        result = it == m_secrets.constEnd() ? Result::NotFound : Result::Ok;
        if (result == Result::Ok)
            secret = it.value();
    }
    // Result and secret are captured by value now, so a write made before the timer fires does not
    // change what this read reports; if context is destroyed first, the timer is cancelled and
    // done never runs.
    QTimer::singleShot(0, context, [done, result, secret] { done(result, secret); });
}

void InMemorySecretStore::writeSecret(const QString& key, const QString& secret, QObject* context,
                                      WriteDone done)
{
    if (m_available)
        m_secrets.insert(key, secret);
    const Result result = m_available ? Result::Ok : Result::Failed;
    QTimer::singleShot(0, context, [done, result] { done(result); });
}

void InMemorySecretStore::removeSecret(const QString& key, QObject* context, WriteDone done)
{
    if (m_available)
        m_secrets.remove(key);
    const Result result = m_available ? Result::Ok : Result::Failed;
    QTimer::singleShot(0, context, [done, result] { done(result); });
}
