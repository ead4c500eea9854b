/*
 * These tests cover the per-user screen history store, DovSqlite, using a fresh temporary folder
 * for each test function. ScreenHistoryItem equality looks at the name only, case-sensitive, while
 * described() prints every field, so comparisons also see the user id and nick name. A save is
 * filed under the current setUserId value, not the item's own id, and saving a name already
 * present updates its nick name. Rows with quotes, placeholders and statement text check that
 * names are stored literally. Other tests cover the default path, a path that cannot be opened, a
 * read-only file and the modes of the created file and folder.
 */
#include "LogCapture.h"
#include "OpenUmask.h"

#include "history/DovSqlite.h"

#include <QtTest>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

using Items = QList<ScreenHistoryItem>;

namespace {

// Items with everything compared, not only the name.
QStringList described(const Items& items)
{
    QStringList lines;
    for (const ScreenHistoryItem& item : items) {
        QString line;
        // QDebug writes into the QString, with nospace and noquote so the text is exactly "id=7
        // ,name=Room ,nickName=Ann" with no added quotes or blanks.
        QDebug(&line).nospace().noquote() << item;
        lines.append(line);
    }
    return lines;
}

} // namespace

class tst_DovSqlite : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void itemComparesByNameOnly_data();
    void itemComparesByNameOnly();
    void itemStartsEmptyForUserZero();

    void historyPerUserSurvivesAReopen_data();
    void historyPerUserSurvivesAReopen();
    void namesDifferingInCaseAreTwoScreens();
    void userIdZeroUntilSet();
    void defaultFileLiesInTheUsersApplicationData();
    void unopenableDatabaseFailsWithoutACrash();
    void databaseIsTheUsersAloneWhateverTheUmask();
    void readOnlyDatabaseRefusesSaves();

private:
    QString path() const { return m_dir->filePath("lumadock.sqlite"); }

    // init replaces the directory before each test function, and resetting or destroying a
    // QTemporaryDir removes its folder, so every database file starts out absent.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_DovSqlite::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_DovSqlite::itemComparesByNameOnly_data()
{
    QTest::addColumn<ScreenHistoryItem>("a");
    QTest::addColumn<ScreenHistoryItem>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same name, other user and nick")
        << ScreenHistoryItem(7, "Room", "Ann") << ScreenHistoryItem(8, "Room", "Bob") << true;
    QTest::newRow("other name") << ScreenHistoryItem(7, "Room", "Ann")
                                << ScreenHistoryItem(7, "Hall", "Ann") << false;
    QTest::newRow("case counts") << ScreenHistoryItem(7, "Room", "Ann")
                                 << ScreenHistoryItem(7, "room", "Ann") << false;
}

void tst_DovSqlite::itemComparesByNameOnly()
{
    QFETCH(ScreenHistoryItem, a);
    QFETCH(ScreenHistoryItem, b);
    QFETCH(bool, equal);
    QCOMPARE(a == b, equal);
    QCOMPARE(a != b, !equal);
}

void tst_DovSqlite::itemStartsEmptyForUserZero()
{
    const ScreenHistoryItem item;
    QCOMPARE(item.userId(), 0);
    QVERIFY(item.name().isEmpty());
    QVERIFY(item.nickName().isEmpty());
    QCOMPARE(described({ScreenHistoryItem(7, "Room", "Ann")}),
             QStringList{"id=7 ,name=Room ,nickName=Ann"});
}

void tst_DovSqlite::historyPerUserSurvivesAReopen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Room A";
    QTest::newRow("CJK") << QString::fromUtf8("投影幕一号");
    QTest::newRow("single quotes") << "O'Brien's";
    QTest::newRow("double quotes") << "the \"big\" room";
    QTest::newRow("placeholders") << "%1 and %2";
    QTest::newRow("statement text") << "x', 'y'); DROP TABLE ScreenHistory; --";
}

// The first block writes the data and closes the database; reading through a second DovSqlite on
// the same file shows that the rows were stored in the file, not only kept in memory.
void tst_DovSqlite::historyPerUserSurvivesAReopen()
{
    QFETCH(QString, name);
    const QString nick2 = "Ann's %1 \"new\"";
    {
        DovSqlite db(path(), nullptr);
        db.setUserId(7);
        QVERIFY(db.saveScreenHistory(ScreenHistoryItem(99, name, "Ann")));
        QVERIFY(db.saveScreenHistory(ScreenHistoryItem(99, "Hall", "Ann")));
        db.setUserId(8);
        QVERIFY(db.saveScreenHistory(ScreenHistoryItem(7, name, "Bob")));
        db.setUserId(7);
        // The updated entry keeps its place ahead of Hall, as the expected order below shows.
        QVERIFY(db.saveScreenHistory(ScreenHistoryItem(8, name, nick2))); // updates the nick name
    }
    DovSqlite db(path(), nullptr);
    db.setUserId(7);
    QCOMPARE(described(db.loadScreenHistory()),
             QStringList(
                 {"id=7 ,name=" + name + " ,nickName=" + nick2, "id=7 ,name=Hall ,nickName=Ann"}));
    db.setUserId(8);
    QCOMPARE(described(db.loadScreenHistory()),
             QStringList{"id=8 ,name=" + name + " ,nickName=Bob"});
    // A user with no saves gets an empty list, not another user's entries.
    db.setUserId(9);
    QVERIFY(db.loadScreenHistory().isEmpty());
}

void tst_DovSqlite::namesDifferingInCaseAreTwoScreens()
{
    DovSqlite db(path(), nullptr);
    db.setUserId(7);
    QVERIFY(db.saveScreenHistory(ScreenHistoryItem(7, "Room", "Ann")));
    QVERIFY(db.saveScreenHistory(ScreenHistoryItem(7, "room", "Bob")));
    QCOMPARE(described(db.loadScreenHistory()),
             QStringList({"id=7 ,name=Room ,nickName=Ann", "id=7 ,name=room ,nickName=Bob"}));
}

void tst_DovSqlite::userIdZeroUntilSet()
{
    DovSqlite db(path(), nullptr);
    QCOMPARE(db.userId(), 0);
    // Before any setUserId the current user is 0, so the item's 5 is replaced by 0 in the stored
    // entry.
    QVERIFY(db.saveScreenHistory(ScreenHistoryItem(5, "Room", "Ann")));
    QCOMPARE(described(db.loadScreenHistory()), QStringList{"id=0 ,name=Room ,nickName=Ann"});
}

void tst_DovSqlite::defaultFileLiesInTheUsersApplicationData()
{
    // The default file lies in the application data location, outside both the program's folder
    // and the working directory.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(DovSqlite::defaultFilePath(),
             data + "/" + QCoreApplication::applicationName() + ".sqlite");
    QVERIFY(!DovSqlite::defaultFilePath().startsWith(QCoreApplication::applicationDirPath() + "/"));
    QVERIFY(!DovSqlite::defaultFilePath().startsWith(QDir::currentPath() + "/"));

    DovSqlite db; // the folder is made when missing
    QVERIFY(db.saveScreenHistory(ScreenHistoryItem(0, "Room", "Ann")));
    QVERIFY(QFile::exists(DovSqlite::defaultFilePath()));
}

void tst_DovSqlite::unopenableDatabaseFailsWithoutACrash()
{
    // A file where the folder should be: nobody can create the database there.
    QFile blocker(m_dir->filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    // A regular file stands where this path's folder would have to be, so the database cannot be
    // created at any permission level.
    DovSqlite db(blocker.fileName() + "/lumadock.sqlite", nullptr);
    QVERIFY(log.contains("DovSqlite: cannot open " + blocker.fileName()));
    db.setUserId(7);
    // Construction only logs the failure; the object stays usable, with saves returning false and
    // loads coming back empty.
    QVERIFY(!db.saveScreenHistory(ScreenHistoryItem(7, "Room", "Ann")));
    QVERIFY(db.loadScreenHistory().isEmpty());
    QVERIFY(log.contains("DovSqlite::saveScreenHistory"));
}

void tst_DovSqlite::readOnlyDatabaseRefusesSaves()
{
    {
        DovSqlite db(path(), nullptr);
        QVERIFY(db.saveScreenHistory(ScreenHistoryItem(0, "Room", "Ann")));
    }
    QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner));
    // If the file still opens for writing, for example when running as an all-powerful user, a
    // read-only file cannot be shown and the test is skipped.
    QFile probe(path());
    if (probe.open(QIODevice::ReadWrite))
        QSKIP("running with rights that write any file");

    DovSqlite db(path(), nullptr);
    QCOMPARE(db.loadScreenHistory().size(), 1);
    // A refused save also leaves the one stored entry unchanged, as the count that follows
    // confirms.
    QVERIFY(!db.saveScreenHistory(ScreenHistoryItem(0, "Hall", "Ann")));
    QCOMPARE(db.loadScreenHistory().size(), 1);
}

void tst_DovSqlite::databaseIsTheUsersAloneWhateverTheUmask()
{
    // The history folder does not exist yet, so this save also has to create the folder.
    const QString file = m_dir->filePath("history/lumadock.sqlite");
    {
        OpenUmask open;
        DovSqlite db(file, nullptr);
        QVERIFY(db.saveScreenHistory(ScreenHistoryItem(0, "Room", "Ann")));
    }
    // 0600 allows only the owner to read and write the file, and 0700 keeps the folder to the
    // owner alone, whatever umask was in force while open was in scope.
    QCOMPARE(OpenUmask::modeOf(file), mode_t(0600));
    QCOMPARE(OpenUmask::modeOf(m_dir->filePath("history")), mode_t(0700));
}

QTEST_GUILESS_MAIN(tst_DovSqlite)
#include "tst_DovSqlite.moc"
