#pragma once

#include "system/SecretStore.h"

namespace QKeychain {
class Job;
}

// Secrets in the user's system keychain (the Secret Service or KWallet through QtKeychain),
// under one service name. Where no keychain service runs the jobs fail at once: every call
// then answers Failed and nothing is kept.
class QtKeychainSecretStore : public SecretStore
{
    Q_OBJECT

public:
    explicit QtKeychainSecretStore(const QString& service, QObject* parent = nullptr);

    void readSecret(const QString& key, QObject* context, ReadDone done) override;
    void writeSecret(const QString& key, const QString& secret, QObject* context,
                     WriteDone done) override;
    void removeSecret(const QString& key, QObject* context, WriteDone done) override;

private:
    void start(QKeychain::Job* job, const QString& key, QObject* context,
               const std::function<void(QKeychain::Job*)>& finished);

    QString m_service;
};
