#include <QtTest>

#include <QFile>

// The program a tree without the test driver builds carries none of the driver's code: no
// class, symbol or text of it is in the executable. Where the tree builds the driver, that
// program is lumadock-undriven, made from the same sources and libraries as lumadock, and
// lumadock itself shows that every mark is found where the driver is present.
class tst_ProgramWithoutTestDriver : public QObject
{
    Q_OBJECT

private slots:
    void driverCodeIsOnlyInTheDrivenProgram_data();
    void driverCodeIsOnlyInTheDrivenProgram();

private:
    // The file's bytes, mapped for as long as the file stays open; empty when it cannot be
    // read.
    static QByteArray bytesOf(QFile& file);
};

QByteArray tst_ProgramWithoutTestDriver::bytesOf(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return {};
    const uchar* bytes = file.map(0, file.size());
    return bytes ? QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), int(file.size()))
                 : QByteArray();
}

void tst_ProgramWithoutTestDriver::driverCodeIsOnlyInTheDrivenProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<bool>("present");
    // The driver's classes, by their symbols and meta-object names, and the variable it
    // listens on.
    const QList<QByteArray> marks = {"TestDriverServer", "WidgetFinder", "WidgetReader",
                                     "InputPoster", "LUMADOCK_TEST_DRIVER"};
    for (const QByteArray& mark : marks) {
        QTest::addRow("without the driver: %s", mark.constData())
            << QStringLiteral(UNDRIVEN_PROGRAM) << mark << false;
        // Only a tree that builds the driver has a program with it.
        if (!QByteArray(DRIVEN_PROGRAM).isEmpty())
            QTest::addRow("with the driver: %s", mark.constData())
                << QStringLiteral(DRIVEN_PROGRAM) << mark << true;
    }
}

void tst_ProgramWithoutTestDriver::driverCodeIsOnlyInTheDrivenProgram()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, mark);
    QFETCH(bool, present);
    QFile file(program);
    const QByteArray bytes = bytesOf(file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(program));
    QCOMPARE(bytes.contains(mark), present);
}

QTEST_GUILESS_MAIN(tst_ProgramWithoutTestDriver)
#include "tst_ProgramWithoutTestDriver.moc"
