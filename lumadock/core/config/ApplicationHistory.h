#pragma once

#include "config/ConfigStore.h"

#include <QStringList>

// ApplicationHistory.ini (in the "History" sub-folder): the last logged-in user as a list
// of four texts under "userList/LoginUser".
class ApplicationHistory : public ConfigStore
{
    Q_OBJECT

public:
    enum eKey { eKey_LoginUser = 0 };
    Q_ENUM(eKey)

    // One login user. The stored form keeps the four places, but the password's place only
    // ever holds the placeholder: passwords belong to the secret store, never to a file.
    struct LoginUserHistory
    {
        static const char* const kPasswordPlaceholder;

        QStringList toStringList() const;
        // Takes a list of exactly four entries; any other list leaves the record as it was
        // and is logged.
        void fromStringList(const QStringList& list);

        QString userId = QStringLiteral("userid1,");
        QString name = QStringLiteral("name");
        QString password = QString::fromLatin1(kPasswordPlaceholder);
        QString icon = QStringLiteral("icon");
    };

    explicit ApplicationHistory(const QString& fileName, QObject* parent = nullptr);

protected:
    void writeDefaults() override;
};
