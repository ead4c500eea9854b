/*
 * Checks how VokPaasDataHelper turns identity and meeting data into a form-encoded request body,
 * and how it reads a meeting reply back into VokPaasInfo and MeetingInfo. The body tests build a
 * body with meetingBody and split it on '&' to check escaping, the pair count and the order of the
 * start-only keys. The reply tests pass parsed JSON to parseMeetingReply and check three things:
 * the returned ParseResult, the code text it reports, and which fields it fills, converts, trims,
 * caps or leaves as they were.
 */
#include "VokPaasDataHelper.h"

#include <QtTest>

using namespace VokPaas;

// Registers ParseResult with the meta-type system so parse_data can use it as a column type.
Q_DECLARE_METATYPE(VokPaasDataHelper::ParseResult)

class tst_VokPaasDataHelper : public QObject
{
    Q_OBJECT

private slots:
    // Reserved characters in values must come out escaped: '&' as %26, '=' as %3D, a space as %20
    // rather than '+', '+' as %2B, and é as its UTF-8 bytes %C3%A9.
    void valuesArePercentEncoded()
    {
        VokPaasInfo identity;
        identity.setNickName(QStringLiteral("a&b=c d+é"));
        MeetingInfo meeting;
        meeting.setConfPwd(QStringLiteral("x=1&confId=9"));
        const QByteArray body = VokPaasDataHelper::meetingBody(VokPaasDataHelper::eHelperType_Join,
                                                               identity, meeting);
        QVERIFY(body.contains("&nickName=a%26b%3Dc%20d%2B%C3%A9&"));
        QVERIFY(body.contains("&confPwd=x%3D1%26confId%3D9&"));
        // Eleven separators means twelve pairs; an unescaped '&' inside either value would raise
        // the count.
        QCOMPARE(body.count('&'), 11);
    }

    void startAddsFiveKeysLast()
    {
        MeetingInfo meeting;
        MeetingOptions options;
        options.setConfType(3);
        options.setStartType(2);
        meeting.setOptions(options);
        const QList<QByteArray> pairs = VokPaasDataHelper::meetingBody(
                                            VokPaasDataHelper::eHelperType_Start, VokPaasInfo(),
                                            meeting)
                                            .split('&');
        // Twelve pieces up to and including the empty serviceId at index 11, then the five
        // start-only keys in this fixed order, make 17.
        QCOMPARE(pairs.size(), 17);
        QCOMPARE(pairs.at(11), QByteArray("serviceId="));
        QCOMPARE(
            pairs.mid(12),
            (QList<QByteArray>{"subject=", "startTime=", "endTime=", "confType=3", "startType=2"}));
    }

    // A JSON array is Illegal and leaves the code empty; among these objects only code 200
    // succeeds, and the code is reported as text whether the reply gives it as a string or a
    // number.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<VokPaasDataHelper::ParseResult>("result");
        QTest::addColumn<QString>("code");
        QTest::newRow("array is illegal")
            << QByteArray("[1,2]") << VokPaasDataHelper::eParse_Illegal << QString();
        QTest::newRow("code 500 is invalid")
            << QByteArray(R"({"code":"500"})") << VokPaasDataHelper::eParse_Invalid << "500";
        QTest::newRow("no code is invalid")
            << QByteArray(R"({"msg":"x"})") << VokPaasDataHelper::eParse_Invalid << "";
        QTest::newRow("code as number 200 succeeds")
            << QByteArray(R"({"code":200})") << VokPaasDataHelper::eParse_Success << "200";
        QTest::newRow("code as number 401 is invalid")
            << QByteArray(R"({"code":401})") << VokPaasDataHelper::eParse_Invalid << "401";
    }

    // QTEST compares against the current row's column of that name; the code is compared too, and
    // is empty when there is none to read.
    void parse()
    {
        QFETCH(QByteArray, reply);
        VokPaasInfo identity;
        MeetingInfo meeting;
        QString code;
        QTEST(VokPaasDataHelper::parseMeetingReply(QJsonDocument::fromJson(reply), identity,
                                                   meeting, &code),
              "result");
        QTEST(code, "code");
    }

    void successFillsIdentityAndMeeting()
    {
        // Ids and addresses arrive as strings and must be kept exactly; startType and confType
        // arrive as numeric strings and are read as unsigned numbers.
        const QByteArray reply = R"({"code":"200","paasToken":"tok","paasUid":"77",
            "conference":{"confId":"123456789012","endTime":"2030-01-01 10:00","mcAddr":"211928891392080",
            "subject":"s","relayServer":["r1","r2"],"relaymcAddr":["m1"],"startType":"2","confType":"5",
            "thirdAudioKey":"k"}})";
        VokPaasInfo identity;
        MeetingInfo meeting;
        // The reply has no confPwd, so parsing must leave this earlier value untouched.
        meeting.setConfPwd(QStringLiteral("kept"));
        QCOMPARE(
            VokPaasDataHelper::parseMeetingReply(QJsonDocument::fromJson(reply), identity, meeting),
            VokPaasDataHelper::eParse_Success);
        QCOMPARE(identity.paasToken(), QStringLiteral("tok"));
        QCOMPARE(identity.paasUid(), QStringLiteral("77"));
        QCOMPARE(meeting.confId(), QStringLiteral("123456789012"));
        QCOMPARE(meeting.endTime(), QStringLiteral("2030-01-01 10:00"));
        QCOMPARE(meeting.mcAddr(), QStringLiteral("211928891392080"));
        QCOMPARE(meeting.subject(), QStringLiteral("s"));
        QCOMPARE(meeting.relayServer(), (QStringList{"r1", "r2"}));
        QCOMPARE(meeting.relaymcAddr(), QStringList{"m1"});
        QCOMPARE(meeting.options().startType(), 2u);
        QCOMPARE(meeting.options().confType(), 5u);
        QCOMPARE(meeting.options().thirdAudioKey(), QStringLiteral("k"));
        QCOMPARE(meeting.confPwd(), QStringLiteral("kept"));
    }

    // Services answer with the lists at the top level and numbers for ids.
    void topLevelFallbackAndNumbersAsText()
    {
        // The conference object holds only subject, so confId, mcAddr and the relay lists come
        // from the top level, and confType, given nowhere, stays 0.
        const QByteArray reply =
            R"({"code":"200","paasToken":"tok","paasUid":77,"confId":123456789012,
            "mcAddr":211928891392080,"relaymcAddr":["m1",5],"relayServer":["r1"],"startType":2,
            "conference":{"subject":"inner"}})";
        VokPaasInfo identity;
        MeetingInfo meeting;
        QCOMPARE(
            VokPaasDataHelper::parseMeetingReply(QJsonDocument::fromJson(reply), identity, meeting),
            VokPaasDataHelper::eParse_Success);
        QCOMPARE(identity.paasUid(), QStringLiteral("77"));
        // 123456789012 and 211928891392080 exceed 32 bits yet must come back as plain digits, with
        // no exponent or rounding.
        QCOMPARE(meeting.confId(), QStringLiteral("123456789012"));
        QCOMPARE(meeting.mcAddr(), QStringLiteral("211928891392080"));
        // A number inside a relay list is kept as its text, so 5 becomes "5".
        QCOMPARE(meeting.relaymcAddr(), (QStringList{"m1", "5"}));
        QCOMPARE(meeting.relayServer(), QStringList{"r1"});
        QCOMPARE(meeting.subject(), QStringLiteral("inner"));
        QCOMPARE(meeting.options().startType(), 2u);
        QCOMPARE(meeting.options().confType(), 0u);
    }

    // One JSON value is used for both relay lists, and each row names the entries expected to
    // survive: only non-blank strings, trimmed, at most 255 characters, and only the first 32.
    void relayListsKeepOnlyAddresses_data()
    {
        QTest::addColumn<QByteArray>("list"); // the reply's relay lists
        QTest::addColumn<QStringList>("addresses");

        QStringList many;
        QByteArray manyJson = "[";
        for (int i = 0; i < 40; ++i) {
            manyJson += (i ? ",\"" : "\"") + QByteArray::number(i) + ".0.0.1:5000\"";
            if (i < 32)
                many << QString::number(i) + QStringLiteral(".0.0.1:5000");
        }
        manyJson += "]";
        QTest::newRow("addresses") << QByteArray(R"(["m1","m2"])") << QStringList{"m1", "m2"};
        QTest::newRow("nested arrays") << QByteArray(R"([["m1"],[]])") << QStringList();
        QTest::newRow("an empty text") << QByteArray(R"([""])") << QStringList();
        QTest::newRow("blanks") << QByteArray(R"(["  ","\t"])") << QStringList();
        QTest::newRow("no texts beside one address")
            << QByteArray(R"([{},null,true,"m1"])") << QStringList{"m1"};
        QTest::newRow("blanks around an address") << QByteArray(R"([" m1 "])") << QStringList{"m1"};
        QTest::newRow("a text, not a list") << QByteArray(R"("m1")") << QStringList();
        // An entry of 256 characters is dropped while one of 255 is kept, which places the limit
        // at 255.
        QTest::newRow("an address too long")
            << QByteArray("[\"" + QByteArray(256, 'a') + "\",\"" + QByteArray(255, 'b') + "\"]")
            << QStringList{QString(255, QLatin1Char('b'))};
        QTest::newRow("more than 32") << manyJson << many;
    }

    // A relay list that names no address is empty, so the reply opens nothing.
    void relayListsKeepOnlyAddresses()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, addresses);
        // Puts the same list under both relay keys of the conference object.
        const QByteArray reply = R"({"code":"200","conference":{"relaymcAddr":)" + list
                                 + R"(,"relayServer":)" + list + "}}";
        VokPaasInfo identity;
        MeetingInfo meeting;
        QCOMPARE(
            VokPaasDataHelper::parseMeetingReply(QJsonDocument::fromJson(reply), identity, meeting),
            VokPaasDataHelper::eParse_Success);
        QCOMPARE(meeting.relaymcAddr(), addresses);
        QCOMPARE(meeting.relayServer(), addresses);
    }
};

// Runs the helper with no application object at all.
QTEST_APPLESS_MAIN(tst_VokPaasDataHelper)
#include "tst_VokPaasDataHelper.moc"
