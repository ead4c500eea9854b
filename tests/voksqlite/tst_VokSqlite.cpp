/*
 * Tests a small SQLite wrapper that opens a database file at a given path, creates tables, and
 * runs statements with bound values, optionally collecting result rows. A fixture function creates
 * a fresh temporary folder before every test, so each database file starts out new. The tests
 * cover values that round-trip through binding, persistence across reopening, a second connection
 * open at the same time, table-name checks, folder creation, an unopenable path and error
 * reporting through lastError().
 */
#include "VokSqlite.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

using Vok::VokSqlite;

class tst_VokSqlite : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void valuesAreBoundNeverSpliced_data();
    void valuesAreBoundNeverSpliced();
    void rowsSurviveAReopen();
    void createTableOnlyWhenMissing();
    void tableNameMustBeAnIdentifier();
    void missingFolderIsCreated();
    void unopenableFileFailsEveryStatement();
    void badStatementIsReported();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Replaced in init() before every test; resetting deletes the previous folder together with
    // the database files in it.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_VokSqlite::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Each text contains quotes, placeholders or statement fragments that would break a statement if
// pasted into it. Bound as a value, it must be stored and matched unchanged.
void tst_VokSqlite::valuesAreBoundNeverSpliced_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Room A";
    QTest::newRow("single quotes") << "O'Brien's ''screen''";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("placeholders") << "%1 %2 ? :name @x";
    QTest::newRow("statement text") << "x'); DROP TABLE t; --";
    QTest::newRow("CJK and emoji") << QString::fromUtf8("会议室 😀");
    QTest::newRow("empty") << "";
}

void tst_VokSqlite::valuesAreBoundNeverSpliced()
{
    QFETCH(QString, text);
    VokSqlite db(path("a.sqlite"));
    QVERIFY(db.createTable("t", "id INTEGER,name VARCHAR"));
    QVERIFY2(db.exec("insert into t(id,name) values(?,?)", {7, text}), qPrintable(db.lastError()));
    QVERIFY(db.exec("insert into t(id,name) values(?,?)", {8, "other"}));

    QVector<QVariantList> rows;
    // Results arrive as one QVariantList per row, with the columns in select order.
    QVERIFY(db.exec("select id, name from t where name = ?", {text}, &rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0).toInt(), 7);
    QCOMPARE(rows.at(0).at(1).toString(), text);
    // A count of 2 shows that neither insert added or removed any other rows.
    QVERIFY(db.exec("select count(*) from t", {}, &rows));
    QCOMPARE(rows.at(0).at(0).toInt(), 2);
}

void tst_VokSqlite::rowsSurviveAReopen()
{
    {
        VokSqlite db(path("a.sqlite"));
        QVERIFY(db.createTable("t", "name VARCHAR"));
        QVERIFY(db.exec("insert into t(name) values(?)", {"kept"}));
    }
    // While this file is open, the first file is opened again. Each object must query its own
    // file, so "other" sees an empty table.
    VokSqlite other(path("b.sqlite")); // a second connection alive at the same time
    QVERIFY(other.createTable("t", "name VARCHAR"));
    VokSqlite db(path("a.sqlite"));
    QVector<QVariantList> rows;
    QVERIFY(db.exec("select name from t", {}, &rows));
    QCOMPARE(rows, QVector<QVariantList>{{QString("kept")}});
    QVERIFY(other.exec("select name from t", {}, &rows));
    QVERIFY(rows.isEmpty());
}

void tst_VokSqlite::createTableOnlyWhenMissing()
{
    VokSqlite db(path("a.sqlite"));
    QVERIFY(db.createTable("t", "name VARCHAR"));
    QVERIFY(db.exec("insert into t(name) values(?)", {"x"}));
    // Calling it again on an existing table still succeeds and leaves the row already inserted in
    // place.
    QVERIFY(db.createTable("t", "name VARCHAR"));
    QVector<QVariantList> rows;
    QVERIFY(db.exec("select name from t", {}, &rows));
    QCOMPARE(rows.size(), 1);
}

void tst_VokSqlite::tableNameMustBeAnIdentifier()
{
    VokSqlite db(path("a.sqlite"));
    // A table name that is not a plain identifier is refused with an error message, and an empty
    // name is refused too.
    QVERIFY(!db.createTable("t (x); DROP TABLE u; --", "name VARCHAR"));
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(!db.createTable("", "name VARCHAR"));
}

void tst_VokSqlite::missingFolderIsCreated()
{
    // Two levels of missing folders are created before the file is opened.
    VokSqlite db(path("new/deeper/a.sqlite"));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    QVERIFY(db.createTable("t", "name VARCHAR"));
    QVERIFY(QFile::exists(path("new/deeper/a.sqlite")));
}

void tst_VokSqlite::unopenableFileFailsEveryStatement()
{
    // A file where the folder should be: nobody can create the database there.
    QFile blocker(path("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    VokSqlite db(path("blocked/a.sqlite"));
    QVERIFY(!db.isOpen());
    QVERIFY(!db.lastError().isEmpty());
    QVERIFY(!db.createTable("t", "name VARCHAR"));
    // The rows vector starts out non-empty; only the false result and the error message are
    // checked.
    QVector<QVariantList> rows{{1}};
    QVERIFY(!db.exec("select 1", {}, &rows));
    QVERIFY(!db.lastError().isEmpty());
}

void tst_VokSqlite::badStatementIsReported()
{
    VokSqlite db(path("a.sqlite"));
    QVERIFY(!db.exec("select * from missing_table"));
    QVERIFY(db.lastError().contains("missing_table"));
    // A successful statement clears the previous error message.
    QVERIFY(db.exec("select 1"));
    QVERIFY(db.lastError().isEmpty());
}

QTEST_GUILESS_MAIN(tst_VokSqlite)
#include "tst_VokSqlite.moc"
