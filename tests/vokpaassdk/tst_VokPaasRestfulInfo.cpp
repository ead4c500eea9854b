/*
 * Checks how VokPaasRestfulInfo loads its URL table from a JSON file, and what it falls back to. A
 * missing file is written out with the built-in table. A file that cannot be used on the first
 * load leaves the built-in table and logs a warning, while a failed load after a good one returns
 * false and keeps the earlier table. The tests write their input through writeFile, call
 * fromConfig, and read the result back through url and timeoutMs, with LogCapture holding the
 * warnings for matching.
 */
#include "FifoInPlace.h"
#include "LogCapture.h"
#include "VokPaasRestfulInfo.h"

#include <QtTest>

using namespace VokPaas;

class tst_VokPaasRestfulInfo : public QObject
{
    Q_OBJECT

private:
    // Every call reuses table.json and removes the old file first, so old and new content never
    // mix; it returns an empty path if the file cannot be opened for writing.
    QString writeFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("table.json"));
        QFile file(path);
        file.remove();
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return path;
    }

    // Made once with the test object and shared by all slots; it is removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;

private slots:
    void defaultPathIsUnderApplicationData()
    {
        QVERIFY(VokPaasRestfulInfo::defaultConfigPath().endsWith(
            QStringLiteral("/config/PaasRestfulConfig.json")));
    }

    void missingFileIsRestoredWritableAndGivesDefaultUrls()
    {
        // Neither the file nor its absent/config directories exist, so fromConfig must create the
        // directories as well as the file.
        const QString path = m_dir.filePath(QStringLiteral("absent/config/PaasRestfulConfig.json"));
        VokPaasRestfulInfo table;
        QVERIFY(table.fromConfig(path));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(QFileInfo(path).isWritable());
        // The built-in URLs start with a scheme and end in the version, module and function parts.
        const QString start = table.url(
            VokPaasRestfulInfo::eDomain_Velnor, VokPaasRestfulInfo::eVersion_Version1,
            VokPaasRestfulInfo::eModule_Conference, VokPaasRestfulInfo::eFunction_StartMeeting);
        QVERIFY(start.startsWith(QStringLiteral("http")));
        QVERIFY(start.endsWith(QStringLiteral("/api/v1/conference/startmeeting")));
        QVERIFY(table
                    .url(VokPaasRestfulInfo::eDomain_Velnor, VokPaasRestfulInfo::eVersion_Version1,
                         VokPaasRestfulInfo::eModule_Conference,
                         VokPaasRestfulInfo::eFunction_JoinMeeting)
                    .endsWith(QStringLiteral("/api/v1/conference/joinmeeting")));

        // Deleted again: the next load restores it.
        QVERIFY(QFile::remove(path));
        VokPaasRestfulInfo again;
        QVERIFY(again.fromConfig(path));
        QVERIFY(QFileInfo(path).isWritable());
    }

    void fileWithoutFunctionEndsInSlash()
    {
        const QByteArray content =
            "{\"Domain\":{\"Velnor\":\"http://h/api\"},\"Version\":{\"Version1\":\"v2\"},"
            "\"Module\":{\"Conference\":\"conf\"}}";
        const QString path = writeFile(content);
        VokPaasRestfulInfo table;
        QVERIFY(table.fromConfig(path));
        QCOMPARE(table.url(VokPaasRestfulInfo::eDomain_Velnor,
                           VokPaasRestfulInfo::eVersion_Version1,
                           VokPaasRestfulInfo::eModule_Conference,
                           VokPaasRestfulInfo::eFunction_JoinMeeting),
                 QStringLiteral("http://h/api/v2/conf/"));
    }

    void badFileKeepsTheTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not JSON") << QByteArray("{oops")
                                  << QStringLiteral("Restful配置文件不是正确的Json文件");
        QTest::newRow("JSON array")
            << QByteArray("[]") << QStringLiteral("Restful配置文件内容不是正确的JsonObject");
    }

    void badFileKeepsTheTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        VokPaasRestfulInfo table;
        const QByteArray good =
            "{\"Domain\":{\"Velnor\":\"http://h\"},\"Function\":{\"StartMeeting\":\"s\"}}";
        QVERIFY(table.fromConfig(writeFile(good)));
        LogCapture log;
        // A bad file after a good one returns false and leaves the earlier table in place.
        QVERIFY(!table.fromConfig(writeFile(content)));
        QVERIFY(log.contains(logged));
        QCOMPARE(table.url(VokPaasRestfulInfo::eDomain_Velnor,
                           VokPaasRestfulInfo::eVersion_Version1,
                           VokPaasRestfulInfo::eModule_Conference,
                           VokPaasRestfulInfo::eFunction_StartMeeting),
                 QStringLiteral("http://h///s"));
    }

    void fifoInPlaceOfTheFileGivesTheBuiltInTable()
    {
        // Opening a FIFO for reading blocks until a writer appears. The load must therefore see
        // that the path is no regular file and finish within the 5000 ms limit.
        FifoInPlace fifo(m_dir.filePath(QStringLiteral("fifo.json")));
        QVERIFY(fifo.isValid());
        LogCapture log;
        VokPaasRestfulInfo table;
        bool loaded = false;
        QVERIFY2(fifo.endsWithin(5000, [&] { loaded = table.fromConfig(fifo.path()); }),
                 "the load waited on the FIFO");
        // The load still reports success and uses the built-in table.
        QVERIFY(loaded);
        QVERIFY(log.contains(fifo.path() + QStringLiteral(" is no regular file")));
        QVERIFY(table
                    .url(VokPaasRestfulInfo::eDomain_Velnor, VokPaasRestfulInfo::eVersion_Version1,
                         VokPaasRestfulInfo::eModule_Conference,
                         VokPaasRestfulInfo::eFunction_StartMeeting)
                    .endsWith(QStringLiteral("/api/v1/conference/startmeeting")));
    }

    // With no table loaded before, a file that gives none leaves the built-in table, and
    // the warning names the file.
    void badFileFirstGivesTheBuiltInTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not JSON") << QByteArray("{oops") << false
                                  << QStringLiteral("Restful配置文件不是正确的Json文件：");
        QTest::newRow("JSON array") << QByteArray("[]") << false
                                    << QStringLiteral("Restful配置文件内容不是正确的JsonObject：");
        QTest::newRow("unreadable")
            << QByteArray("{}") << true << QStringLiteral("Restful配置文件打开失败：");
    }

    void badFileFirstGivesTheBuiltInTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, unreadable);
        QFETCH(QString, logged);
        const QString path = writeFile(content);
        if (unreadable) {
            // Only the owner's write bit is left, so opening for reading should fail; a process
            // that can still read the file skips this row.
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("running with rights that read any file");
        }
        LogCapture log;
        VokPaasRestfulInfo table;
        QVERIFY(table.fromConfig(path));
        // On failure the message shows every captured log line.
        QVERIFY2(log.contains(logged + path), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(table
                    .url(VokPaasRestfulInfo::eDomain_Velnor, VokPaasRestfulInfo::eVersion_Version1,
                         VokPaasRestfulInfo::eModule_Conference,
                         VokPaasRestfulInfo::eFunction_StartMeeting)
                    .endsWith(QStringLiteral("/api/v1/conference/startmeeting")));
    }

    // A wait past two minutes would hold a start against a silent service for as long.
    void timeoutIsTakenWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("timeout");
        QTest::addColumn<int>("expected");
        // A value is taken only when it is a JSON number from 1000 to 120000 inclusive; a missing,
        // negative, smaller, larger or quoted value gives kDefaultTimeoutMs.
        const int fallback = VokPaasRestfulInfo::kDefaultTimeoutMs;
        QTest::newRow("none") << QByteArray() << fallback;
        QTest::newRow("negative") << QByteArray("-5") << fallback;
        QTest::newRow("under a second") << QByteArray("999") << fallback;
        QTest::newRow("a second") << QByteArray("1000") << 1000;
        QTest::newRow("two minutes") << QByteArray("120000") << 120000;
        QTest::newRow("past two minutes") << QByteArray("120001") << fallback;
        QTest::newRow("largest int") << QByteArray("2147483647") << fallback;
        QTest::newRow("text") << QByteArray("\"5000\"") << fallback;
    }

    void timeoutIsTakenWithinBounds()
    {
        QFETCH(QByteArray, timeout);
        QFETCH(int, expected);
        // The closing brace is added when the file is written, after the optional Timeout key.
        QByteArray content = "{\"Domain\":{\"Velnor\":\"http://h\"}";
        if (!timeout.isEmpty())
            content += ",\"Timeout\":" + timeout;
        VokPaasRestfulInfo table;
        QVERIFY(table.fromConfig(writeFile(content + '}')));
        QCOMPARE(table.timeoutMs(), expected);
    }
};

// Runs with a core application and no GUI.
QTEST_GUILESS_MAIN(tst_VokPaasRestfulInfo)
#include "tst_VokPaasRestfulInfo.moc"
