/*
 * Checks, row by row, how EngineConfig::load turns the engine's ini file into EngineOptions:
 * missing file, missing keys, line endings, a byte-order mark, bit masking, number parsing,
 * sections and netmp ports. Each row names an ini key, and the fields table reads the matching
 * option back as text for comparison. A second test drives the raw store directly through open,
 * the get and set calls and destroy, with and without a backing file.
 */
#include "EngineConfig.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Reads one value of the options as text.
const std::map<QString, std::function<QString(const EngineOptions&)>>& fields()
{
    // Keyed by the ini key name. rtp_ip reads channel 0's RTP address and rtcp_ip reads channel
    // 4's RTCP address, so one row covers each end of the channel list.
    static const std::map<QString, std::function<QString(const EngineOptions&)>> map = {
        {"en_log", [](const EngineOptions& o) { return QString::number(o.enLog); }},
        {"log_type", [](const EngineOptions& o) { return QString::number(o.logType); }},
        {"log_server_ip",
         [](const EngineOptions& o) { return QString::fromStdString(o.logServerIp); }},
        {"log_server_port",
         [](const EngineOptions& o) { return QString::number(o.logServerPort); }},
        {"fake_engine", [](const EngineOptions& o) { return QString::number(o.fakeEngine); }},
        {"netmp debug", [](const EngineOptions& o) { return QString::number(o.netmpDebug); }},
        {"rtp_ip",
         [](const EngineOptions& o) { return QString::fromStdString(o.channels[0].rtpIp); }},
        {"rtcp_ip",
         [](const EngineOptions& o) { return QString::fromStdString(o.channels[4].rtcpIp); }},
        {"ports",
         [](const EngineOptions& o) {
             QStringList ports;
             // RTP then RTCP for each channel in order, so five channels give ten numbers.
             for (const MediaChannelAddress& c : o.channels)
                 ports << QString::number(c.rtpPort) << QString::number(c.rtcpPort);
             return ports.join(',');
         }},
        {"highvideo_send_limit_kbps",
         [](const EngineOptions& o) { return QString::number(o.highVideoSendLimitKbps); }},
        {"UID", [](const EngineOptions& o) { return QString::number(o.uid); }},
        {"heart_interval", [](const EngineOptions& o) { return QString::number(o.heartInterval); }},
        {"for_screen_proj_enable",
         [](const EngineOptions& o) { return QString::number(o.forScreenProjEnable); }},
        {"for_testclient", [](const EngineOptions& o) { return QString::number(o.forTestClient); }},
        {"three_screen_channel_enable",
         [](const EngineOptions& o) { return QString::number(o.threeScreenChannelEnable); }},
        {"screen_dev_support",
         [](const EngineOptions& o) { return QString::number(o.screenDevSupport); }},
    };
    return map;
}

} // namespace

// Data-driven: load runs once for each row added by load_data.
class tst_EngineConfig : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void storeWithoutFile();
};

void tst_EngineConfig::load_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Ten zeros, one RTP and one RTCP port for each of the five channels.
    const QString noPorts = QStringLiteral("0,0,0,0,0,0,0,0,0,0");
    // Without the file every value is 0; the engine itself applies 50 and 8.
    for (const auto& field : fields()) {
        // The keys log_server_ip, rtp_ip and rtcp_ip expect an empty string when the file is
        // missing; every other key expects "0", and ports expects the ten zeros.
        const bool text = field.first.endsWith(QLatin1String("_ip"));
        QTest::addRow("missing file: %s", qPrintable(field.first))
            << false << QByteArray() << field.first
            << (field.first == QLatin1String("ports") ? noPorts
                : text                                ? QString()
                                                      : QStringLiteral("0"));
    }
    // A file without the key: each key's default.
    const QList<QPair<QString, QString>> defaults = {{"en_log", "0"},
                                                     {"log_type", "0"},
                                                     {"log_server_ip", "192.168.100.100"},
                                                     {"log_server_port", "0"},
                                                     {"fake_engine", "0"},
                                                     {"netmp debug", "0"},
                                                     {"ports", noPorts},
                                                     {"highvideo_send_limit_kbps", "50"},
                                                     {"UID", "0"},
                                                     {"heart_interval", "8"},
                                                     {"for_screen_proj_enable", "0"},
                                                     {"for_testclient", "0"},
                                                     {"three_screen_channel_enable", "0"},
                                                     {"screen_dev_support", "0"}};
    // Every row writes a file holding only a [debug] header, so each key is absent and its default
    // shows.
    for (const auto& d : defaults)
        QTest::addRow("default: %s", qPrintable(d.first))
            << true << QByteArray("[debug]\n") << d.first << d.second;

    // Every hand-written row has an existing file; only the missing-file rows pass false.
    auto row = [](const char* name, const char* ini, const char* field, const QString& expected) {
        QTest::newRow(name) << true << QByteArray(ini) << QString(field) << expected;
    };
    row("CRLF lines", "[debug]\r\nen_log=1\r\nlog_server_ip=10.1.2.3\r\n", "log_server_ip",
        "10.1.2.3");
    row("CRLF flag", "[debug]\r\nen_log=1\r\n", "en_log", "1");
    row("carriage return ends an address", "[debug]\nlog_server_ip=10.1.2.3\rjunk\n",
        "log_server_ip", "10.1.2.3");
    row("byte-order mark", "\xEF\xBB\xBF[debug]\nUID=77\n", "UID", "77");
    // A flag keeps only its lowest bit: 2 is binary 10, so it reads 0, and 3 reads 1. log_type
    // keeps two bits, so 7 reads 3.
    row("flag keeps the lowest bit: 2", "[debug]\nen_log=2\n", "en_log", "0");
    row("flag keeps the lowest bit: 3", "[media]\nfake_engine=3\n", "fake_engine", "1");
    row("log_type keeps two bits", "[debug]\nlog_type=7\n", "log_type", "3");
    row("bad number gives the default", "[debug]\nheart_interval=abc\n", "heart_interval", "8");
    row("trailing junk gives the default", "[bandwidth]\nhighvideo_send_limit_kbps=12x\n",
        "highvideo_send_limit_kbps", "50");
    // The value does not fit in an int, so UID falls back to its default of 0.
    row("too large gives the default", "[debug]\nUID=99999999999\n", "UID", "0");
    row("blank value gives the default", "[debug]\nheart_interval=\n", "heart_interval", "8");
    row("negative number", "[debug]\nheart_interval=-3\n", "heart_interval", "-3");
    row("hexadecimal number", "[debug]\nlog_server_port=0x10\n", "log_server_port", "16");
    row("send limit 0 is read as 0", "[bandwidth]\nhighvideo_send_limit_kbps=0\n",
        "highvideo_send_limit_kbps", "0");
    row("comment lines are skipped", "[debug]\n# en_log=1\n; en_log=1\n", "en_log", "0");
    row("key in another section", "[media]\nen_log=1\n", "en_log", "0");
    row("later key wins", "[debug]\nUID=1\nUID=2\n", "UID", "2");
    // Port keys are ignored unless [netmp] also has debug=1.
    row("netmp ports need netmp debug", "[netmp]\na_rtp_port=5\n", "ports", noPorts);
    // Expected order: audio, video high, middle and low, then h239, each as RTP then RTCP.
    row("netmp ports in channel order",
        "[netmp]\ndebug=1\na_rtp_port=1\na_rtcp_port=2\nv_rtp_high_port=3\nv_rtcp_high_port=4\n"
        "v_rtp_middle_port=5\nv_rtcp_middle_port=6\nv_rtp_low_port=7\nv_rtcp_low_port=8\n"
        "h239_rtp_port=9\nh239_rtcp_port=10\n",
        "ports", "1,2,3,4,5,6,7,8,9,10");
    row("netmp address", "[netmp]\ndebug=1\nrtp_ip=10.0.0.9\r\n", "rtp_ip", "10.0.0.9");
    row("netmp address default", "[netmp]\ndebug=1\n", "rtcp_ip", "192.168.100.100");
    row("option flags", "[debug]\nthree_screen_channel_enable=1\n", "three_screen_channel_enable",
        "1");
}

void tst_EngineConfig::load()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, ini);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Without a file the temporary directory stays empty, which is the missing-file case.
    if (exists) {
        QFile file(dir.filePath(EngineConfig::kFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // A fresh EngineConfig for each row, so no value carries over from the previous row.
    EngineConfig config;
    const EngineOptions options = config.load(dir.path().toStdString());
    // fields().at throws for a name that is not in the map, so each row's field must match a map
    // key exactly.
    QCOMPARE(fields().at(field)(options), expected);
}

void tst_EngineConfig::storeWithoutFile()
{
    EngineConfig config;
    // Opening a path that does not exist returns -1 and leaves the config with no store.
    QCOMPARE(config.open("/nonexistent/vokengine.ini"), -1);
    // Without a store, getInt returns -1 whatever the default, and getString returns nullptr.
    QCOMPARE(config.getInt("debug", "UID", 5), -1);
    QCOMPARE(config.getString("debug", "UID", "x"), nullptr);
    config.setInt("debug", "UID", 3); // ignored without a store

    QTemporaryDir dir;
    QFile file(dir.filePath(EngineConfig::kFileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty file is enough for open to succeed.
    file.close();
    QCOMPARE(config.open(file.fileName().toStdString()), 0);
    config.setInt("debug", "UID", 3);
    config.setString("debug", "name", "n");
    QCOMPARE(config.getInt("debug", "UID", 5), 3);
    QCOMPARE(QString(config.getString("debug", "name", "x")), QStringLiteral("n"));
    // destroy drops the store, so reads go back to returning -1.
    config.destroy();
    QCOMPARE(config.getInt("debug", "UID", 5), -1);
}

QTEST_GUILESS_MAIN(tst_EngineConfig)
#include "tst_EngineConfig.moc"
