/*
 * Checks two helpers from the VokUtils header. StringToMD5 must return the lowercase hexadecimal
 * MD5 digest of a text's UTF-8 bytes, which a data table checks row by row, and VokUtilsVersion
 * must report a fixed version text.
 */
#include "VokUtils.h"

#include <QtTest>

class tst_VokUtils : public QObject
{
    Q_OBJECT

private slots:
    void stringToMD5_data();
    void stringToMD5();
    void versionIsZeroZeroOne();
};

void tst_VokUtils::stringToMD5_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");

    // A null QString is hashed as no input at all, so the result is a full digest and not an empty
    // string.
    QTest::newRow("empty text is the digest of zero bytes")
        << QString() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("password") << "password"
                              << "5f4dcc3b5aa765d61d8327deb882cf99";
    QTest::newRow("sentence") << "The quick brown fox jumps over the lazy dog"
                              << "9e107d9d372bb6826bd81d3542a419d6";
    QTest::newRow("ideographs as UTF-8")
        << QStringLiteral("密码123") << "d18902dd4cc8df459a9e769dc749888d";
    // Latin-1 bytes would give 961f50f6282239d09e48f812c1ca7276.
    QTest::newRow("accent as UTF-8, not Latin-1")
        << QStringLiteral("café") << "07117fe4a1ebd544965dc19573183da2";
    // QString holds this character as a surrogate pair, and the expected digest requires the pair
    // to be encoded as one UTF-8 character.
    QTest::newRow("emoji outside the BMP")
        << QStringLiteral("😀") << "2a02eac39d716a70ecf37579185927b6";
}

void tst_VokUtils::stringToMD5()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    // This is an exact QString comparison, so the letter case of the hex digits matters.
    QCOMPARE(StringToMD5(text), digest);
}

void tst_VokUtils::versionIsZeroZeroOne()
{
    // The version is compared as exact text, so any change to the reported version must be made
    // here too.
    QCOMPARE(VokUtilsVersion(), QStringLiteral("0.0.1"));
}

QTEST_GUILESS_MAIN(tst_VokUtils)
#include "tst_VokUtils.moc"
