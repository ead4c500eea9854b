/*
 * Data-driven tests for ChangeSM2StringToHex, which turns hex-digit text into bytes. Each row
 * gives the exact input including any NUL padding, the output capacity, the expected return and
 * the expected bytes. The test checks that length comes back as the byte count and that the bytes
 * end in a NUL. A second test covers null input, null output and zero capacity.
 */
#include "Tessary.h"

#include <QtTest>

class tst_Tessary : public QObject
{
    Q_OBJECT

private slots:
    void changeSM2StringToHex_data();
    void changeSM2StringToHex();
    void missingArgumentsFail();
};

void tst_Tessary::changeSM2StringToHex_data()
{
    QTest::addColumn<QByteArray>("text"); // exactly the characters passed, padding included
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("bytes");

    // 32 digits make 16 bytes, well inside a capacity of 100.
    QTest::newRow("32 digits") << QByteArray("3132333435363738393A3B3C3D3E3F40") << 100 << 0
                               << QByteArray("123456789:;<=>?@");
    // Lower-case digits are accepted.
    QTest::newRow("lower case") << QByteArray("6162") << 100 << 0 << QByteArray("ab");
    // The first NUL ends the text, so of 8 characters only "3132" counts, giving "12".
    QTest::newRow("zero padding ends the text")
        << QByteArray("3132\0\0\0\0", 8) << 100 << 0 << QByteArray("12");
    // Text that is only padding converts to nothing and still succeeds.
    QTest::newRow("only padding") << QByteArray(32, '\0') << 100 << 0 << QByteArray();
    QTest::newRow("odd digit count") << QByteArray("313") << 100 << -1 << QByteArray();
    QTest::newRow("not a hex digit") << QByteArray("31G2") << 100 << -1 << QByteArray();
    // 3 bytes plus the NUL fill a capacity of 4 exactly; in the next row 4 bytes plus the NUL need
    // 5 and fail.
    QTest::newRow("exactly fits with its NUL")
        << QByteArray("313233") << 4 << 0 << QByteArray("123");
    QTest::newRow("no room for the NUL") << QByteArray("31323334") << 4 << -1 << QByteArray();
}

void tst_Tessary::changeSM2StringToHex()
{
    QFETCH(QByteArray, text);
    QFETCH(int, capacity);
    QFETCH(int, result);
    QFETCH(QByteArray, bytes);

    // Exactly capacity bytes, so a write past the end is caught.
    QByteArray out(capacity, 'x');
    // Goes in as the capacity and comes back as the number of bytes written; failing rows expect
    // 0.
    int length = capacity;
    QCOMPARE(ChangeSM2StringToHex(text.constData(), text.size(),
                                  reinterpret_cast<unsigned char*>(out.data()), length),
             result);
    QCOMPARE(length, bytes.size());
    // QByteArray(const char*) stops at the first NUL, so this also checks the terminator. For
    // failing rows out[0] must read as NUL, or the 'x' fill would show.
    QCOMPARE(QByteArray(out.constData()), bytes);
}

void tst_Tessary::missingArgumentsFail()
{
    unsigned char out[8];
    int length = sizeof out;
    // A null text fails and resets length to 0.
    QCOMPARE(ChangeSM2StringToHex(nullptr, 2, out, length), -1);
    QCOMPARE(length, 0);
    length = sizeof out;
    // A null output buffer fails.
    QCOMPARE(ChangeSM2StringToHex("31", 2, nullptr, length), -1);
    length = 0;
    // Zero capacity fails even for valid text.
    QCOMPARE(ChangeSM2StringToHex("31", 2, out, length), -1);
}

QTEST_GUILESS_MAIN(tst_Tessary)
#include "tst_Tessary.moc"
