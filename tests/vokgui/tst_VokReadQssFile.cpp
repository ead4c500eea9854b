/*
 * Checks how the style sheets of one folder are joined into one text. Only files ending in .qss
 * are read, smallest first, hidden ones included and symbolic links left out, each decoded as
 * UTF-8. A missing or empty folder gives empty text. Each case writes its files into a fresh
 * temporary folder and hands that folder's path to VokReadQssFile::readAllQssFile. The last case
 * reads through the running VokSingleApp instead, which is why main builds that application rather
 * than using the test framework's own.
 */
#include "VokReadQssFile.h"
#include "VokSingleApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_VokReadQssFile : public QObject
{
    Q_OBJECT

private:
    // Creates or truncates the file; a failed open or a short write fails the running test.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

private slots:
    void joinsSmallestFileFirst_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<QString>("expected");

        // b.qss holds 13 bytes and a.qss 23, so size, not name, puts b's text first.
        QTest::newRow("ten then twenty bytes")
            << QStringList{"b.qss", "a.qss"}
            << QList<QByteArray>{"QLabel{}/*a*/", "QPushButton{}/*bbbbbb*/"}
            << "QLabel{}/*a*/QPushButton{}/*bbbbbb*/";
        QTest::newRow("other suffixes are left out")
            << QStringList{"style.qss", "notes.txt", "style.css"}
            << QList<QByteArray>{"A{}", "not a sheet", "B{}"} << "A{}";
        // H{} is 3 bytes and Shown{} is 7, so the hidden file comes first.
        QTest::newRow("hidden sheets count") << QStringList{".hidden.qss", "shown.qss"}
                                             << QList<QByteArray>{"H{}", "Shown{}"} << "H{}Shown{}";
        QTest::newRow("decoded as UTF-8")
            << QStringList{"zh.qss"} << QList<QByteArray>{"QLabel{font-family:\"微软雅黑\";}"}
            << QStringLiteral("QLabel{font-family:\"微软雅黑\";}");
        QTest::newRow("no sheets") << QStringList{} << QList<QByteArray>{} << "";
    }

    void joinsSmallestFileFirst()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, contents);
        QFETCH(QString, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Sizes differ in every row, so the order is defined.
        for (int i = 0; i < names.size(); ++i)
            writeFile(dir.filePath(names.at(i)), contents.at(i));
        VokReadQssFile reader;
        QCOMPARE(reader.readAllQssFile(dir.path()), expected);
    }

    void symbolicLinksAreLeftOut()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("real.qss"), "R{}");
        // If the link were followed, R{} would appear twice in the result.
        QVERIFY(QFile::link(dir.filePath("real.qss"), dir.filePath("link.qss")));
        VokReadQssFile reader;
        QCOMPARE(reader.readAllQssFile(dir.path()), QStringLiteral("R{}"));
    }

    void missingFolderGivesEmptyText()
    {
        VokReadQssFile reader;
        QCOMPARE(reader.readAllQssFile(QStringLiteral("/nonexistent/lumadock/qss")), QString());
    }

    void applicationReadsTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("a.qss"), "QWidget{}");
        // The cast holds only because main makes the application a VokSingleApp.
        auto* app = qobject_cast<VokSingleApp*>(qApp);
        QVERIFY(app);
        QVERIFY(!app->isRunning());
        QCOMPARE(app->readQssFiles(dir.path()), QStringLiteral("QWidget{}"));
    }
};

int main(int argc, char* argv[])
{
    VokSingleApp app(QStringLiteral("tst_VokReadQssFile"), argc, argv);
    tst_VokReadQssFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VokReadQssFile.moc"
