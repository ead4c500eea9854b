/*
 * Tests the lp_config ini store: lp_config_new loads a file, get_string and get_int look up a key
 * within a section, set_string and set_int change values in memory, and destroy frees the store.
 * Lookups fall back to the caller's default when the key is absent or its text is not accepted.
 * IniFixture writes each row's text to a fresh temporary vokengine.ini. The rows pin down the
 * parsing rules: trimming, comments, BOM, duplicates and a strict integer syntax.
 */
#include "lpconfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Reads ini text written to a temporary file; releases the store on scope exit.
class IniFixture
{
public:
    // A failed write is not reported; the store then behaves like an empty file and returns
    // defaults.
    explicit IniFixture(const QByteArray& text)
    {
        const QString path = m_dir.filePath("vokengine.ini");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        file.close();
        m_config = lp_config_new(QFile::encodeName(path).constData());
    }
    // The destructor body runs before m_dir is destroyed, so the store is freed while its
    // directory still exists.
    ~IniFixture() { lp_config_destroy(m_config); }
    LpConfig* config() const { return m_config; }

private:
    QTemporaryDir m_dir;
    LpConfig* m_config = nullptr;
};

class tst_LpConfig : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesDefaults();
    void readsStrings_data();
    void readsStrings();
    void readsInts_data();
    void readsInts();
    void setOverridesAndRemoves();
    void nullArgumentsGiveDefaults();
};

void tst_LpConfig::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    LpConfig* config = lp_config_new(QFile::encodeName(dir.filePath("absent.ini")).constData());
    QVERIFY(config);
    QCOMPARE(lp_config_get_int(config, "debug", "en_log", 7), 7);
    QCOMPARE(QString(lp_config_get_string(config, "debug", "log_server_ip", "10.0.0.1")),
             QString("10.0.0.1"));
    lp_config_destroy(config);
}

void tst_LpConfig::readsStrings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<default>" when the default must come back

    QTest::newRow("plain") << QByteArray("[netmp]\nrtp_ip=10.1.2.3\n") << "netmp"
                           << "rtp_ip"
                           << "10.1.2.3";
    // The CR before LF is not part of the value.
    QTest::newRow("crlf ends the value") << QByteArray("[netmp]\r\nrtp_ip=10.1.2.3\r\n") << "netmp"
                                         << "rtp_ip"
                                         << "10.1.2.3";
    QTest::newRow("blanks trimmed") << QByteArray("[ debug ]\n  name \t=  a b  \n") << "debug"
                                    << "name"
                                    << "a b";
    // Only the first '=' splits, so later ones stay in the value.
    QTest::newRow("first equals splits") << QByteArray("[s]\nk=a=b\n") << "s"
                                         << "k"
                                         << "a=b";
    QTest::newRow("empty value") << QByteArray("[s]\nk=\n") << "s"
                                 << "k"
                                 << "";
    QTest::newRow("hash comment") << QByteArray("[s]\n#k=1\n") << "s"
                                  << "k"
                                  << "<default>";
    QTest::newRow("semicolon comment") << QByteArray("[s]\n;k=1\n") << "s"
                                       << "k"
                                       << "<default>";
    QTest::newRow("key in other section") << QByteArray("[a]\nk=1\n[b]\nj=2\n") << "b"
                                          << "k"
                                          << "<default>";
    // Lookups are scoped to the section, so k in b gives 2 even though a also has k.
    QTest::newRow("same key two sections") << QByteArray("[a]\nk=1\n[b]\nk=2\n") << "b"
                                           << "k"
                                           << "2";
    // Within one section a repeated key keeps the later value.
    QTest::newRow("later key wins") << QByteArray("[s]\nk=1\nk=2\n") << "s"
                                    << "k"
                                    << "2";
    // Keys before any section header belong to no section and are never found.
    QTest::newRow("before any section ignored") << QByteArray("k=1\n[s]\n") << "s"
                                                << "k"
                                                << "<default>";
    QTest::newRow("line without equals ignored") << QByteArray("[s]\nk\nj=3\n") << "s"
                                                 << "j"
                                                 << "3";
    QTest::newRow("section names are case-sensitive") << QByteArray("[Debug]\nk=1\n") << "debug"
                                                      << "k"
                                                      << "<default>";
    // The leading UTF-8 byte order mark is skipped, so the header is still recognised.
    QTest::newRow("utf-8 bom skipped") << QByteArray("\xEF\xBB\xBF[s]\nk=v\n") << "s"
                                       << "k"
                                       << "v";
    QTest::newRow("no final newline") << QByteArray("[s]\nk=v") << "s"
                                      << "k"
                                      << "v";
    // Non-ASCII value bytes come back unchanged.
    QTest::newRow("utf-8 value") << QByteArray("[s]\nk=\xE4\xBC\x9A\xE8\xAE\xAE\n") << "s"
                                 << "k" << QString::fromUtf8("\xE4\xBC\x9A\xE8\xAE\xAE");
}

void tst_LpConfig::readsStrings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    IniFixture fixture(ini);
    // The toUtf8 temporaries live until the end of the full expression, so both pointers stay
    // valid during the call.
    const char* value = lp_config_get_string(fixture.config(), section.toUtf8().constData(),
                                             key.toUtf8().constData(), "<default>");
    QCOMPARE(QString::fromUtf8(value), expected);
}

void tst_LpConfig::readsInts_data()
{
    // The value follows heart_interval=; -99 is the default, and expecting it means the text was
    // rejected.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << QByteArray("8") << 8;
    QTest::newRow("negative") << QByteArray("-3") << -3;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    QTest::newRow("hex") << QByteArray("0x1F") << 31;
    // No octal: a leading zero still reads as decimal.
    QTest::newRow("leading zero is decimal") << QByteArray("010") << 10;
    QTest::newRow("crlf") << QByteArray("12\r") << 12;
    // INT_MAX is accepted; the next row, one above it, is rejected rather than wrapped.
    QTest::newRow("int max") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("trailing text") << QByteArray("12abc") << -99;
    QTest::newRow("letters") << QByteArray("abc") << -99;
    QTest::newRow("empty") << QByteArray("") << -99;
    QTest::newRow("too big") << QByteArray("2147483648") << -99;
    QTest::newRow("far too big") << QByteArray("99999999999999999999999") << -99;
    QTest::newRow("double sign") << QByteArray("--1") << -99;
    QTest::newRow("inner blank") << QByteArray("1 2") << -99;
    QTest::newRow("bare hex prefix") << QByteArray("0x") << -99;
    // Only one hex prefix is allowed, so the repeated prefix is rejected even when the digits are
    // zero.
    QTest::newRow("second hex prefix") << QByteArray("0x0x1F") << -99;
    QTest::newRow("second hex prefix, zero") << QByteArray("0x0x0") << -99;
    QTest::newRow("hex prefix after sign and hex prefix") << QByteArray("-0x0X5") << -99;
    // A sign may precede the prefix: -0x10 reads as -16.
    QTest::newRow("negative hex") << QByteArray("-0x10") << -16;
    QTest::newRow("fraction") << QByteArray("1.5") << -99;
}

void tst_LpConfig::readsInts()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    IniFixture fixture("[debug]\nheart_interval=" + value + "\n");
    QCOMPARE(lp_config_get_int(fixture.config(), "debug", "heart_interval", -99), expected);
}

void tst_LpConfig::setOverridesAndRemoves()
{
    IniFixture fixture("[debug]\nUID=5\n");
    LpConfig* config = fixture.config();
    // A null default comes back as null for an absent key.
    const char* before = lp_config_get_string(config, "debug", "other", nullptr);
    QCOMPARE(before, nullptr);

    lp_config_set_int(config, "debug", "UID", 42);
    QCOMPARE(lp_config_get_int(config, "debug", "UID", 0), 42);
    lp_config_set_string(config, "new", "key", "text");
    const char* kept = lp_config_get_string(config, "new", "key", nullptr);
    lp_config_set_string(config, "new", "other", "more");
    // Setting another key leaves an earlier handed-out text intact.
    QCOMPARE(QString(kept), QString("text"));
    // Setting a null string removes the key, so lookups return the default again.
    lp_config_set_string(config, "new", "key", nullptr);
    QCOMPARE(lp_config_get_string(config, "new", "key", "gone"), "gone");
}

void tst_LpConfig::nullArgumentsGiveDefaults()
{
    // A null store, section or key returns the default; set and destroy accept null, and
    // lp_config_new(nullptr) yields an empty store.
    QCOMPARE(lp_config_get_int(nullptr, "a", "b", 3), 3);
    QCOMPARE(lp_config_get_string(nullptr, "a", "b", "d"), "d");
    IniFixture fixture("[a]\nb=1\n");
    QCOMPARE(lp_config_get_int(fixture.config(), nullptr, "b", 3), 3);
    QCOMPARE(lp_config_get_int(fixture.config(), "a", nullptr, 3), 3);
    lp_config_set_int(nullptr, "a", "b", 1);
    LpConfig* empty = lp_config_new(nullptr);
    QVERIFY(empty);
    QCOMPARE(lp_config_get_int(empty, "a", "b", 4), 4);
    lp_config_destroy(empty);
    lp_config_destroy(nullptr);
}

QTEST_GUILESS_MAIN(tst_LpConfig)
#include "tst_LpConfig.moc"
