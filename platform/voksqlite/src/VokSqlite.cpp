/*
 * Wraps one SQLite file on a Qt SQL connection whose name is unique to each object. The
 * constructor registers and opens the connection, exec prepares, binds and runs statements on it,
 * and the destructor closes and unregisters it. m_open gates every statement, and m_lastError
 * holds the latest failure's text.
 */
#include "VokSqlite.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Vok {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    // The atomic counter keeps names distinct across threads: successive objects get VokSqlite-0,
    // VokSqlite-1 and so on.
    return QStringLiteral("VokSqlite-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

VokSqlite::VokSqlite(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_connection(nextConnectionName())
{
    // Registered before any check can return, so the destructor always has a connection to remove.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastError = QStringLiteral("cannot create the folder %1").arg(folder);
        return;
    }
    db.setDatabaseName(filePath);
    m_open = db.open();
    if (!m_open)
        m_lastError = db.lastError().text();
}

VokSqlite::~VokSqlite()
{
    {
        // The handle lives in its own scope, so no copy of the connection remains when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool VokSqlite::isOpen() const
{
    return m_open;
}

QString VokSqlite::filePath() const
{
    return m_filePath;
}

QString VokSqlite::lastError() const
{
    return m_lastError;
}

bool VokSqlite::createTable(const QString& table, const QString& columns)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The name is pasted into the statement text rather than bound, so only an identifier passes;
    // columns goes in as given.
    if (!identifier.match(table).hasMatch()) {
        m_lastError = QStringLiteral("not a table name: %1").arg(table);
        return false;
    }
    return exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns));
}

bool VokSqlite::exec(const QString& statement, const QVariantList& values,
                     QVector<QVariantList>* rows)
{
    if (!m_open) {
        // Keeps the constructor's reason for failing instead of replacing it.
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("database not open");
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(statement)) {
        m_lastError = query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    m_lastError.clear();
    if (rows) {
        rows->clear();
        // Rows are read only after a successful run and rows is emptied first, so on failure the
        // caller's earlier contents stay.
        const int columns = query.record().count();
        while (query.next()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(query.value(i));
            rows->append(row);
        }
    }
    return true;
}

} // namespace Vok
