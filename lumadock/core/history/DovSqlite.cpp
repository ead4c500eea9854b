/*
 * Keeps the screen history in a SQLite file. The constructor makes the folder and file private,
 * opens the database and creates the table ScreenHistory. Saving loads the current user's screens
 * first and chooses between an update and an insert; loading selects the current user's rows and
 * logs them.
 */
#include "history/DovSqlite.h"

#include "VokLogManage.h"
#include "VokPrivateFiles.h"
#include "VokSqlite.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

// The history tells which screens the user watched: the database and its folder are the
// user's alone before SQLite first opens it (its journals take the database's mode).
QString privateDatabase(const QString& filePath)
{
    // A failure here is only logged: the path is still returned and opened.
    if (!Vok::VokPrivateFiles::makeFolder(QFileInfo(filePath).absolutePath())
        || !Vok::VokPrivateFiles::restrictFile(filePath))
        logger()->warn(QStringLiteral("DovSqlite: cannot keep %1 to the user alone").arg(filePath));
    return filePath;
}

} // namespace

DovSqlite::DovSqlite(QObject* parent)
    : DovSqlite(defaultFilePath(), parent)
{
}

DovSqlite::DovSqlite(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_sqlite(new Vok::VokSqlite(privateDatabase(filePath), this))
{
    logger()->debug(QStringLiteral("DovSqlite::DovSqlite %1").arg(filePath));
    if (!m_sqlite->isOpen()) {
        logger()->warn(
            QStringLiteral("DovSqlite: cannot open %1: %2").arg(filePath, m_sqlite->lastError()));
        return;
    }
    if (!m_sqlite->createTable(QStringLiteral("ScreenHistory"),
                               QStringLiteral("userId INTEGER,name VARCHAR,nickName VARCHAR")))
        logger()->warn(QStringLiteral("DovSqlite: cannot create the table ScreenHistory: %1")
                           .arg(m_sqlite->lastError()));
}

QString DovSqlite::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // fromNativeSeparators keeps the path in forward slashes on every platform.
    return QDir::fromNativeSeparators(QDir(folder).absoluteFilePath(
        QCoreApplication::applicationName() + QStringLiteral(".sqlite")));
}

void DovSqlite::setUserId(int userId)
{
    m_userId = userId;
}

int DovSqlite::userId() const
{
    return m_userId;
}

bool DovSqlite::saveScreenHistory(const ScreenHistoryItem& item)
{
    // Each save runs a full select first. A match compares names only (case-sensitive): if user 7
    // has "Hall A", saving "Hall A" updates its nick name, while "hall a" is inserted as a new
    // row.
    const bool known = loadScreenHistory().contains(item);
    // The arguments follow the placeholders: nickName, name, userId for the update; userId, name,
    // nickName for the insert.
    const bool ok = known ? m_sqlite->exec(QStringLiteral("update ScreenHistory set nickName = ? "
                                                          "where name = ? and userId = ?"),
                                           {item.nickName(), item.name(), m_userId})
                          : m_sqlite->exec(QStringLiteral("insert into ScreenHistory"
                                                          "(userId,name,nickName) values(?,?,?)"),
                                           {m_userId, item.name(), item.nickName()});
    if (!ok)
        logger()->warn(
            QStringLiteral("DovSqlite::saveScreenHistory %1").arg(m_sqlite->lastError()));
    return ok;
}

QList<ScreenHistoryItem> DovSqlite::loadScreenHistory() const
{
    QVector<QVariantList> rows;
    QList<ScreenHistoryItem> items;
    // After a failed query rows stays empty, so the result is an empty list.
    if (!m_sqlite->exec(QStringLiteral("select name, nickName from ScreenHistory where userId=?"),
                        {m_userId}, &rows))
        logger()->warn(
            QStringLiteral("DovSqlite::loadScreenHistory %1").arg(m_sqlite->lastError()));
    for (const QVariantList& row : rows)
        items.append(ScreenHistoryItem(m_userId, row.at(0).toString(), row.at(1).toString()));
    QString text;
    // The list is written into text through ScreenHistoryItem's operator<< for the debug log.
    QDebug(&text).nospace().noquote() << items;
    logger()->debug(QStringLiteral("DovSqlite::loadScreenHistory ") + text);
    return items;
}
