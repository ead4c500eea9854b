#pragma once

#include "history/ScreenHistoryItem.h"

#include <QList>
#include <QObject>

namespace Vok {
class VokSqlite;
}

// The projection screens each user has watched, in the table ScreenHistory of a SQLite
// file under the user's application-data folder. Every read and write is for the current
// user id (0 until set). A database that cannot be opened leaves loads empty and saves
// false; the reason is logged.
class DovSqlite : public QObject
{
    Q_OBJECT

public:
    // On defaultFilePath().
    explicit DovSqlite(QObject* parent = nullptr);
    DovSqlite(const QString& filePath, QObject* parent);

    // "<application data>/<application name>.sqlite"
    static QString defaultFilePath();

    void setUserId(int userId);
    int userId() const;

    // Adds the screen for the current user, or updates its nick name when the user already
    // has a screen of that name; the item's own user id is not used. False when the
    // statement failed.
    bool saveScreenHistory(const ScreenHistoryItem& item);
    // The current user's screens in table order; empty when the query failed.
    QList<ScreenHistoryItem> loadScreenHistory() const;

private:
    Vok::VokSqlite* m_sqlite;
    int m_userId = 0;
};
