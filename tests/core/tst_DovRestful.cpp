// The account-service client alone: form bodies, time-outs, and one outcome signal per
// request, against a test server on loopback.
#include "LogCapture.h"
#include "StoreFolder.h"
#include "TestHttpServer.h"

#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"
#include "controller/DovRestful.h"
#include "system/InMemorySecretStore.h"

#include <QPointer>
#include <QtTest>

// Each test function builds its own loopback TestHttpServer and its own client, and nothing
// carries over between functions, so rows and functions can run in any order.
class tst_DovRestful : public QObject
{
    Q_OBJECT

private:
    // Members are built top to bottom, so the folder and the secret store exist before
    // ConfigManage takes the store's address, and ConfigManage exists before DovRestful is handed
    // its address; destruction runs the other way, so DovRestful goes first.
    struct Client
    {
        StoreFolder folder;
        InMemorySecretStore secrets;
        ConfigManage config{nullptr, &secrets};
        DovRestful restful{&config};
    };

    std::unique_ptr<Client> client(const TestHttpServer& server, int timeoutMs)
    {
        auto made = std::make_unique<Client>();
        made->config.restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                               QStringLiteral("127.0.0.1:%1").arg(server.port()));
        made->config.privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, timeoutMs);
        return made;
    }

private slots:
    // The rows spell out the encoding: pairs are joined with & and =, while letters, digits and .
    // _ - ~ stay as they are; everything else is percent-encoded from UTF-8, and a blank becomes
    // %20, not +. For example "a b+c%20" gives a%20b%2Bc%2520, because the existing % is itself
    // encoded as %25.
    void formBody_data()
    {
        QTest::addColumn<DovRestful::FormItems>("items");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("none") << DovRestful::FormItems{} << QByteArray();
        QTest::newRow("plain") << DovRestful::FormItems{{"a", "1"}, {"b", "x.y_z-~"}}
                               << QByteArray("a=1&b=x.y_z-~");
        // An & or = inside a value must be encoded, or the server would read A&B=C as extra pairs;
        // an empty value still keeps its '='.
        QTest::newRow("separators stay in the value")
            << DovRestful::FormItems{{"nickName", "A&B=C"}, {"x", ""}}
            << QByteArray("nickName=A%26B%3DC&x=");
        QTest::newRow("blank, plus and percent") << DovRestful::FormItems{{"feedback", "a b+c%20"}}
                                                 << QByteArray("feedback=a%20b%2Bc%2520");
        // Each of the two characters is three UTF-8 bytes, hence six %XX groups.
        QTest::newRow("UTF-8") << DovRestful::FormItems{{"screenName", "会议"}}
                               << QByteArray("screenName=%E4%BC%9A%E8%AE%AE");
    }

    void formBody()
    {
        QFETCH(DovRestful::FormItems, items);
        QFETCH(QByteArray, body);
        QCOMPARE(DovRestful::formBody(items), body);
    }

    // Zero and negative settings both fall back to 5000 ms, and a positive value is used
    // unchanged, so 300 stays 300.
    void timeoutFor_data()
    {
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("used");
        QTest::newRow("unset") << 0 << 5000;
        QTest::newRow("negative") << -20 << 5000;
        QTest::newRow("set") << 300 << 300;
    }

    void timeoutFor()
    {
        QFETCH(int, configured);
        QFETCH(int, used);
        QCOMPARE(DovRestful::timeoutFor(configured), used);
    }

    // Only status 200 with a body that parses as a JSON object or array counts as a reply, echoed
    // back in compact form. Unparsable text, an empty body and a 404 with a valid body all end in
    // an error. The delayed row has the server wait 3000 ms against a 300 ms client time-out.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("delayed");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("empty object") << 200 << QByteArray("{}") << false << "reply {}";
        QTest::newRow("array") << 200 << QByteArray("[1]") << false << "reply [1]";
        QTest::newRow("three letters") << 200 << QByteArray("abc") << false << "error";
        QTest::newRow("empty body") << 200 << QByteArray() << false << "error";
        QTest::newRow("HTTP 404") << 404 << QByteArray("{}") << false << "error";
        QTest::newRow("time-out") << 200 << QByteArray("{}") << true << "timeout";
    }

    // Each request ends in exactly one signal of its type; a time-out is not followed by
    // the abort's error.
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, delayed);
        QFETCH(QString, outcome);
        TestHttpServer server;
        QVERIFY(server.start());
        const QString path = QStringLiteral("/dov/v1/screen/screenConfId");
        server.setReply(path, status, body);
        if (delayed)
            server.setDelay(path, 3000);
        // The 300 ms time-out is used only for the delayed row, so the 3000 ms server delay always
        // exceeds it; the other rows get 10000 ms so that a slow machine cannot turn a reply into
        // a time-out.
        auto made = client(server, delayed ? 300 : 10000);
        QStringList outcomes;
        DovRestful& restful = made->restful;
        connect(&restful, &DovRestful::signal_restfulReplay, this,
                [&](RestfulConfig::eFuncType type, const QJsonDocument& doc) {
                    // The type is formatted by arg as its integer value, which is why the expected
                    // lines start with 16 for the ScreenConfId request.
                    outcomes << QStringLiteral("%1 reply %2")
                                    .arg(type)
                                    .arg(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
                });
        connect(&restful, &DovRestful::signal_restfulReplayError, this,
                [&](RestfulConfig::eFuncType type) {
                    outcomes << QStringLiteral("%1 error").arg(type);
                });
        connect(&restful, &DovRestful::signal_restfulReplayTimeOUt, this,
                [&](RestfulConfig::eFuncType type) {
                    outcomes << QStringLiteral("%1 timeout").arg(type);
                });
        // Right after each: the same outcome with the request that was sent.
        DovRequest request;
        const auto told = [&](const char* what, const DovRequest& ended) {
            outcomes << QStringLiteral("%1 %2 %3")
                            .arg(ended.type())
                            .arg(ended == request ? QStringLiteral("sent") : QStringLiteral("?"))
                            .arg(QLatin1String(what));
        };
        connect(&restful, &DovRestful::signal_requestReplied, this,
                [&](const DovRequest& ended) { told("reply", ended); });
        connect(&restful, &DovRestful::signal_requestFailed, this,
                [&](const DovRequest& ended) { told("error", ended); });
        connect(&restful, &DovRestful::signal_requestTimedOut, this,
                [&](const DovRequest& ended) { told("timeout", ended); });
        LogCapture log;
        request = restful.request(RestfulConfig::eFunc_Dov_ScreenConfId, "screenName=x");
        QVERIFY(!request.isNull());
        // The client owns the request it sends; once the request is gone (read, or released
        // by the dispatcher after a failure) nothing more can be reported about it.
        const QPointer<Vok::VokRestfulRequest> sent = restful.findChild<Vok::VokRestfulRequest*>();
        QVERIFY(sent);
        QTRY_VERIFY(!outcomes.isEmpty());
        // The test waits for the request to be gone before comparing, so a signal sent while it is
        // torn down, such as an error after a time-out's abort, would already be in the list and
        // fail the comparison.
        QTRY_VERIFY(sent.isNull());
        // Exactly two lines are expected, such as "16 timeout" then "16 sent timeout"; section
        // keeps only the first word of the outcome, so "reply {}" gives "16 sent reply".
        QCOMPARE(outcomes, (QStringList{"16 " + outcome, "16 sent " + outcome.section(' ', 0, 0)}));
        if (delayed)
            QVERIFY(log.contains(QStringLiteral("Restful timeout 16")));
        server.stop();
    }

    // Relative names resolve beside the settings file, as the copy into certs below shows. A
    // missing file, or a file that is not a certificate, is refused. With no name at all nothing
    // is refused, but the private CA is still not trusted.
    void caFileOfTheSettings_data()
    {
        QTest::addColumn<QString>("caFile"); // "dov/caFile"
        QTest::addColumn<bool>("trusted");
        QTest::newRow("none named") << "" << false;
        QTest::newRow("absolute path") << TestHttpServer::caCertificateFile() << true;
        QTest::newRow("beside the settings") << "certs/service-ca.pem" << true;
        QTest::newRow("missing file") << "certs/missing-ca.pem" << false;
        QTest::newRow("not a certificate") << "RestfulConfig.ini" << false;
    }

    // An account service whose certificate a private CA signed is reached once the settings
    // name that CA's file; a file that cannot be used is said so in the log, and the
    // service is verified against the system's CAs only.
    void caFileOfTheSettings()
    {
        QFETCH(QString, caFile);
        QFETCH(bool, trusted);
        TestHttpServer server;
        QVERIFY(server.start(true));
        server.setReply(QStringLiteral("/dov/v1/user/info"), 200, "{}");
        StoreFolder folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("certs")));
        // This copy lets the relative row "certs/service-ca.pem" find a real CA file beside the
        // settings.
        QVERIFY(QFile::copy(TestHttpServer::caCertificateFile(),
                            folder.filePath(QStringLiteral("certs/service-ca.pem"))));
        {
            RestfulConfig settings(QStringLiteral("RestfulConfig.ini"));
            settings.setValue(QStringLiteral("dov/domain_ip"),
                              QStringLiteral("127.0.0.1:%1").arg(server.port()));
            settings.setValue(QStringLiteral("dov/isSecret"), true);
            if (!caFile.isEmpty())
                settings.setValue(QStringLiteral("dov/caFile"), caFile);
        }

        LogCapture log;
        InMemorySecretStore secrets;
        ConfigManage config(nullptr, &secrets);
        // Whatever form the name was given in, the stored CA file comes back as an absolute path
        // with the same file name.
        const QString named = config.restfulConfig()->caFile();
        QCOMPARE(named.isEmpty(), caFile.isEmpty());
        if (!caFile.isEmpty()) {
            QVERIFY(QFileInfo(named).isAbsolute());
            QCOMPARE(QFileInfo(named).fileName(), QFileInfo(caFile).fileName());
        }
        DovRestful restful(&config);
        // The refusal is logged while DovRestful is being constructed, before any request is sent,
        // and the log names the resolved path.
        QCOMPARE(log.contains(QStringLiteral("CA file refused")), !trusted && !caFile.isEmpty());
        if (!trusted && !caFile.isEmpty())
            QVERIFY(log.contains(named));

        QStringList outcomes;
        connect(&restful, &DovRestful::signal_restfulReplay, this,
                [&](RestfulConfig::eFuncType) { outcomes << QStringLiteral("reply"); });
        connect(&restful, &DovRestful::signal_restfulReplayError, this,
                [&](RestfulConfig::eFuncType) { outcomes << QStringLiteral("error"); });
        restful.request(RestfulConfig::eFunc_Dov_UserInfo, "a=1");
        // The longer wait leaves room for the TLS handshake, which in the untrusted rows has to
        // fail before the error arrives.
        QTRY_VERIFY_WITH_TIMEOUT(!outcomes.isEmpty(), 10000);
        QCOMPARE(outcomes, QStringList{trusted ? "reply" : "error"});
        // An untrusted certificate fails the handshake, so the server never sees the request at
        // all.
        QCOMPARE(server.requests().size(), trusted ? 1 : 0);
        server.stop();
    }

    // Both answers carry the type; each carries its own request beside it.
    void twoRequestsOfOneTypeAreToldApart()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        server.setReply(QStringLiteral("/dov/v1/user/info"), 200, "{\"n\":1}");
        auto made = client(server, 10000);
        QList<RestfulConfig::eFuncType> types;
        QList<DovRequest> ended;
        connect(&made->restful, &DovRestful::signal_restfulReplay, this,
                [&types](RestfulConfig::eFuncType type) { types << type; });
        connect(&made->restful, &DovRestful::signal_requestReplied, this,
                [&ended](const DovRequest& request) { ended << request; });
        const DovRequest first = made->restful.request(RestfulConfig::eFunc_Dov_UserInfo, "a=1");
        const DovRequest second = made->restful.request(RestfulConfig::eFunc_Dov_UserInfo, "a=2");
        // Two requests of the same type get different handles, so a caller can match each reply to
        // its own request rather than to its type.
        QVERIFY(first != second);
        // The test waits for both replies, in whatever order the server answers them.
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(types, (QList<RestfulConfig::eFuncType>{RestfulConfig::eFunc_Dov_UserInfo,
                                                         RestfulConfig::eFunc_Dov_UserInfo}));
        QVERIFY(ended.contains(first) && ended.contains(second));
        QCOMPARE(server.requests().size(), 2);
        server.stop();
    }
};

QTEST_MAIN(tst_DovRestful)
#include "tst_DovRestful.moc"
