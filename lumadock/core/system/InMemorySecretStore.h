#pragma once

#include "system/SecretStore.h"

#include <QHash>

// Secrets kept in memory for the life of the object; answers on the next turn of the event
// loop, as the system keychain does. An unavailable store fails every call, as a system
// without a keychain service does.
class InMemorySecretStore : public SecretStore
{
    Q_OBJECT

public:
    explicit InMemorySecretStore(QObject* parent = nullptr);

    void setAvailable(bool available);
    // What is stored now, for tests.
    QHash<QString, QString> secrets() const;

    void readSecret(const QString& key, QObject* context, ReadDone done) override;
    void writeSecret(const QString& key, const QString& secret, QObject* context,
                     WriteDone done) override;
    void removeSecret(const QString& key, QObject* context, WriteDone done) override;

private:
    QHash<QString, QString> m_secrets;
    bool m_available = true;
};
