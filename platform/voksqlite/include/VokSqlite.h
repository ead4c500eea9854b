#pragma once

#include "voksqlite_export.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

namespace Vok {

// One SQLite database file on a connection of its own. Statements are always prepared,
// and values reach them only as bound parameters ('?' placeholders), never as text.
class VOKSQLITE_EXPORT VokSqlite : public QObject
{
    Q_OBJECT

public:
    // Opens the file, creating it and its folder when missing. Whether that worked is told
    // by isOpen; a database that is not open fails every statement.
    explicit VokSqlite(const QString& filePath, QObject* parent = nullptr);
    ~VokSqlite() override;

    bool isOpen() const;
    QString filePath() const;
    // The text of the last failure; empty after a statement that succeeded.
    QString lastError() const;

    // Creates the table when it does not exist. The table name must be a plain identifier;
    // columns is the column list as the program writes it (name and type, comma separated).
    bool createTable(const QString& table, const QString& columns);

    // Runs one statement with values bound to its placeholders in order. For a query, rows
    // (when given) receives each row's column values.
    bool exec(const QString& statement, const QVariantList& values = QVariantList(),
              QVector<QVariantList>* rows = nullptr);

private:
    QString m_filePath;
    QString m_connection;
    QString m_lastError;
    bool m_open = false;
};

} // namespace Vok
