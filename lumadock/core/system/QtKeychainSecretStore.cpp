/*
 * Wraps each call in a QtKeychain job under the store's service name: the public methods create a
 * read, write or delete job, and start gives it the key, ties its finished signal to context and
 * launches it. Each callback maps the job's error onto Ok, NotFound or Failed, and only errors
 * other than a missing entry are logged.
 */
#include "system/QtKeychainSecretStore.h"

#include "VokLogManage.h"

#include <qt5keychain/keychain.h>

QtKeychainSecretStore::QtKeychainSecretStore(const QString& service, QObject* parent)
    : SecretStore(parent)
    , m_service(service)
{
}

void QtKeychainSecretStore::readSecret(const QString& key, QObject* context, ReadDone done)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    // The job is captured by pointer so that its text can be read in the callback, which runs from
    // that job's own finished signal.
    start(job, key, context, [job, done](QKeychain::Job*) {
        switch (job->error()) {
        case QKeychain::NoError:
            done(Result::Ok, job->textData());
            break;
        // A missing entry is not a failure for the caller: it reports NotFound with an empty
        // secret.
        case QKeychain::EntryNotFound:
            done(Result::NotFound, QString());
            break;
        default:
            done(Result::Failed, QString());
        }
    });
}

void QtKeychainSecretStore::writeSecret(const QString& key, const QString& secret, QObject* context,
                                        WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(secret);
    start(job, key, context, [done](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError ? Result::Ok : Result::Failed);
    });
}

void QtKeychainSecretStore::removeSecret(const QString& key, QObject* context, WriteDone done)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    start(job, key, context, [done](QKeychain::Job* finished) {
        // Deleting a key that holds nothing also counts as success, as the base class promises for
        // removals.
        const bool gone = finished->error() == QKeychain::NoError
                          || finished->error() == QKeychain::EntryNotFound;
        done(gone ? Result::Ok : Result::Failed);
    });
}

void QtKeychainSecretStore::start(QKeychain::Job* job, const QString& key, QObject* context,
                                  const std::function<void(QKeychain::Job*)>& finished)
{
    // The job deletes itself once it has finished; a destroyed context hears nothing.
    job->setAutoDelete(true);
    job->setKey(key);
    // With context as the receiver, Qt drops the connection when context is destroyed; key and
    // finished are copied into the lambda so they outlive this call.
    connect(job, &QKeychain::Job::finished, context, [key, finished](QKeychain::Job* done) {
        if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound) {
            Vok::VokLogManage::instance()->warn(
                QStringLiteral("QtKeychainSecretStore: keychain failed for %1: %2")
                    .arg(key, done->errorString()));
        }
        finished(done);
    });
    job->start();
}
