#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Where the program keeps secrets (the saved login password): the system keychain in the
// program, memory in tests. Every call answers exactly once, through its callback, on a
// later turn of the event loop of the calling thread, unless context is destroyed first.
class SecretStore : public QObject
{
    Q_OBJECT

public:
    enum class Result {
        Ok,
        NotFound, // nothing stored under the key (reads only)
        Failed,   // the store did not answer or refused; nothing was read or kept
    };

    using ReadDone = std::function<void(Result result, const QString& secret)>;
    using WriteDone = std::function<void(Result result)>;

    explicit SecretStore(QObject* parent = nullptr);
    ~SecretStore() override;

    virtual void readSecret(const QString& key, QObject* context, ReadDone done) = 0;
    virtual void writeSecret(const QString& key, const QString& secret, QObject* context,
                             WriteDone done) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void removeSecret(const QString& key, QObject* context, WriteDone done) = 0;
};
