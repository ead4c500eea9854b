#include "VokLogRedact.h"

#include <QtTest>

#include <limits>

#include <time.h>

using Vok::VokLogRedact;

class tst_VokLogRedact : public QObject
{
    Q_OBJECT

private slots:
    void redact_data();
    void redact();
    void redactTakesUtf8Bytes();
    void unicodeEscapeIsFourHexDigitsOrNone_data();
    void unicodeEscapeIsFourHexDigitsOrNone();
    void redactionTimeGrowsLinearly_data();
    void redactionTimeGrowsLinearly();
    void isSecretKey_data();
    void isSecretKey();
};

void tst_VokLogRedact::redact_data()
{
    // The rows show where a value ends. In form and text pairs it ends at & or the end of the
    // line, past any commas, semicolons and blanks. In a JSON string it ends at the closing quote,
    // past escaped quotes. Arrays and objects end after the matching bracket, and their brackets
    // stay.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("form body") << "account=13800000000&pwd=5f4dcc3b&nickName=lin"
                               << "account=13800000000&pwd=***&nickName=lin";
    QTest::newRow("every secret of a login form")
        << "token=abc&verifyCode=834211&password=hunter2&screenPwd=99&secretKey=k1"
        << "token=***&verifyCode=***&password=***&screenPwd=***&secretKey=***";
    QTest::newRow("key case does not matter") << "PassWord=x&TOKEN=y"
                                              << "PassWord=***&TOKEN=***";
    QTest::newRow("names that end in a secret word") << "paasToken=t1&confPwd=c1&livePwd=l1"
                                                     << "paasToken=***&confPwd=***&livePwd=***";
    QTest::newRow("JSON string values") << R"({"respCode":"200","token":"tk-1","nick":"lin"})"
                                        << R"({"respCode":"200","token":"***","nick":"lin"})";
    QTest::newRow("JSON with blanks and escaped quote") << R"({ "pwd" : "a\"b", "id": 7 })"
                                                        << R"({ "pwd" : "***", "id": 7 })";
    QTest::newRow("JSON number value") << R"({"verifyCode":834211,"n":1})"
                                       << R"({"verifyCode":***,"n":1})";
    QTest::newRow("query inside a URL") << "http://127.0.0.1:8080/user/info?token=tk-9&lang=zh"
                                        << "http://127.0.0.1:8080/user/info?token=***&lang=zh";
    QTest::newRow("pair inside a harmless value") << "url=http://h/p?token=tk-3"
                                                  << "url=http://h/p?token=***";
    // An empty value gets no ***, and the next pair is read normally.
    QTest::newRow("empty secret stays empty") << "pwd=&a=1"
                                              << "pwd=&a=1";
    QTest::newRow("harmless keys untouched") << "phone=138&nickName=tokenless&code2=1"
                                             << "phone=138&nickName=tokenless&code2=1";
    QTest::newRow("value runs to the end of its line") << "login pwd=abc done\nnext a=1"
                                                       << "login pwd=***\nnext a=1";
    QTest::newRow("value with a semicolon") << "pwd=ab;cd&a=1"
                                            << "pwd=***&a=1";
    QTest::newRow("value with a comma") << "token=ab,cd"
                                        << "token=***";
    QTest::newRow("text value with a blank") << "password: hunter 2"
                                             << "password: ***";
    QTest::newRow("empty value does not take the next key as its value")
        << "token= \"verifyCode\":\"Zq7x\""
        << "token= ***";
    QTest::newRow("text value that looks like a key") << "password: pwd: hunter2"
                                                      << "password: ***";
    QTest::newRow("empty JSON value, then a secret") << R"({"token":"","verifyCode":"Zq7x"})"
                                                     << R"({"token":"***","verifyCode":"***"})";
    QTest::newRow("JSON string with a comma and a brace") << R"({"pwd":"a,b}c","n":1})"
                                                          << R"({"pwd":"***","n":1})";
    // A secret string left open at a line break runs on to its closing quote on a later line,
    // swallowing that line's text, and the rest of that later line after the quote is hidden too.
    QTest::newRow("a secret JSON string runs past a line break to its closing quote")
        << "nick: \"pwd\":\"ab\\\ntoken: x\"y"
        << "nick: \"pwd\":\"***\"***";
    QTest::newRow("a secret closed on a later line by a quote of that line's own secret")
        << "{\"pwd\":\"\nprivateKey: Zq:\"b\":[\"c\"]}Qz\nn=1"
        << "{\"pwd\":\"***\"***\nn=1";
    QTest::newRow("a value after ':' taken from the next line's own secret")
        << "{\"pwd\":\"a\":\nsecretKey: Zq\"]}Qz\nn=1"
        << "{\"pwd\":\"***\":\n***\nn=1";
    QTest::newRow("a secret array closed on a later line by a bracket of its own secret")
        << "secret: [\"a\nverifyCode: Zq\"]Qz\nn=1"
        << "secret: [***]***\nn=1";
    // A harmless string is not carried past a line break, so the next line is read as new text and
    // its token pair hides the rest of that line.
    QTest::newRow("a harmless JSON string ends at a line break")
        << "{\"msg\":\"a:\"b\ntoken: Zq\"7\"}"
        << "{\"msg\":\"a:\"b\ntoken: ***";
    QTest::newRow("a secret JSON string with a raw line break, and the rest of its last line")
        << "{\"token\":\"Zq7\nXs3\",\"id\":1}"
        << "{\"token\":\"***\"***";
    QTest::newRow("a harmless key without a value does not hide the next key")
        << R"("a": "token":"Zq7Xs3cRt9Vw")"
        << R"("a": "token":"***")";
    // After a secret value, a : makes the following value secret too, and each further value
    // joined by : is hidden in turn.
    QTest::newRow("a secret whose value is followed by ':' hides what follows too")
        << R"({"token": "verifyCode":"Zq7x"})"
        << R"({"token": "***":"***"})";
    QTest::newRow("a secret string followed by ':' is no key") << R"({"password":"Zq7" : 1})"
                                                               << R"({"password":"***" : ***})";
    QTest::newRow("every value of a chain of ':' after a secret")
        << R"({"pwd":"a" : ["b"]:{"c":1} : "Zq7","n":1})"
        << R"({"pwd":"***" : [***]:{***} : "***","n":1})";
    // Line breaks and blanks between the key, the : and the value do not stop the value being
    // found.
    QTest::newRow("a line break between ':' and a secret") << "{\"token\":\n\"Zq7\"}"
                                                           << "{\"token\":\n\"***\"}";
    QTest::newRow("line breaks around the ':' of a secret")
        << "{\r\n \"token\"\r\n :\r\n  \"Zq7\",\r\n \"n\": 1}"
        << "{\r\n \"token\"\r\n :\r\n  \"***\",\r\n \"n\": 1}";
    QTest::newRow("a line break between ':' and a secret number") << "{\"verifyCode\":\n 834211}"
                                                                  << "{\"verifyCode\":\n ***}";
    QTest::newRow("a secret array is hidden whole") << R"({"tokens":["aaa","Zq7"],"n":1})"
                                                    << R"({"tokens":[***],"n":1})";
    QTest::newRow("a secret object is hidden whole") << R"({"secret":{"a":"x","b":"Zq7"},"n":1})"
                                                     << R"({"secret":{***},"n":1})";
    QTest::newRow("a secret object over several lines")
        << "{\n \"secret\": {\n  \"a\": \"x\",\n  \"b\": \"Zq7\"\n },\n \"n\": 1\n}"
        << "{\n \"secret\": {***},\n \"n\": 1\n}";
    QTest::newRow("a secret object in a text line") << "secret: {\"b\":\"Zq7\",\n\"c\":2}\nn=1"
                                                    << "secret: {***}\nn=1";
    QTest::newRow("a pair in a string of an array ends with that string")
        << "{\"list\":[\"pwd=a\"],\"secret\":{\n\"b\":\"Zq7\"\n}}"
        << "{\"list\":[\"pwd=***\"],\"secret\":{***}}";
    // Each level of quoting adds a layer of backslashes. The secret inside is found at every
    // depth, while the escapes around it stay as they were.
    QTest::newRow("JSON inside a JSON string") << R"({"body":"{\"token\":\"Zq7\"}","n":1})"
                                               << R"({"body":"{\"token\":\"***\"}","n":1})";
    QTest::newRow("JSON inside JSON inside a JSON string")
        << R"({"a":"{\"b\":\"{\\\"pwd\\\":\\\"Zq7\\\"}\"}"})"
        << R"({"a":"{\"b\":\"{\\\"pwd\\\":\\\"***\\\"}\"}"})";
    QTest::newRow("a pair inside a JSON string ends with that string")
        << R"({"id":"\npwd=a","verifyCode":"Zq&x"})"
        << R"({"id":"\npwd=***","verifyCode":"***"})";
    QTest::newRow("a key spelled with escapes") << R"({"\u0064igest":"Zq7","n":1})"
                                                << R"({"\u0064igest":"***","n":1})";
    QTest::newRow("a key spelled with escapes only") << R"({"\u0070\u0077\u0064": "Zq7"})"
                                                     << R"({"\u0070\u0077\u0064": "***"})";
    // The escaped quote belongs to the key, so pwd\"x is no secret key, and the scan still finds
    // the token pair after it.
    QTest::newRow("a key with an escaped quote is no secret's")
        << R"({"pwd\"x":"a","token":"Zq7"})"
        << R"({"pwd\"x":"a","token":"***"})";
    // An unclosed secret string is hidden to the end of the text and given a closing quote.
    QTest::newRow("unclosed JSON string") << R"({"pwd":"abc)"
                                          << R"({"pwd":"***")";
    // The empty pwd value stays empty, and the line break still ends it, so token on the next line
    // is hidden.
    QTest::newRow("empty secret before a line break") << "pwd=\ntoken=t1"
                                                      << "pwd=\ntoken=***";
    QTest::newRow("no pairs at all") << "plain text line"
                                     << "plain text line";
    QTest::newRow("empty") << QString() << QString();
}

void tst_VokLogRedact::redact()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(VokLogRedact::redact(text), expected);
}

void tst_VokLogRedact::redactTakesUtf8Bytes()
{
    // The QByteArray is read as UTF-8, so the CJK nickname comes back unchanged and only the value
    // after pwd is hidden.
    const QByteArray body = QStringLiteral("nickName=林一&pwd=密码").toUtf8();
    QCOMPARE(VokLogRedact::redact(body), QStringLiteral("nickName=林一&pwd=***"));
}

// A "\u" without four hex digits after it is no escape and takes nothing of what
// follows: the key after it is still read whole. One with four is read as the character.
void tst_VokLogRedact::unicodeEscapeIsFourHexDigitsOrNone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blanks after \\u before digest") << R"({"m":"\u   digest=Zq7Xs3cRt9Vw"})"
                                                    << R"({"m":"\\u   digest=***"})";
    QTest::newRow("blanks after \\u before authcode") << R"({"m":"\u   authcode=Zq7Xs3cRt9Vw"})"
                                                      << R"({"m":"\\u   authcode=***"})";
    QTest::newRow("blanks after \\u before checkcode") << R"({"m":"\u   checkcode=Zq7Xs3cRt9Vw"})"
                                                       << R"({"m":"\\u   checkcode=***"})";
    QTest::newRow("a tab after \\u") << "{\"m\":\"\\u\t\t\tdigest=Zq7\"}"
                                     << "{\"m\":\"\\\\u\\t\\t\\tdigest=***\"}";
    QTest::newRow("a sign after \\u") << R"({"m":"\u+00digest=Zq7"})"
                                      << R"({"m":"\\u+00digest=***"})";
    QTest::newRow("0x after \\u") << R"({"m":"\u0x0digest=Zq7"})"
                                  << R"({"m":"\\u0x0digest=***"})";
    QTest::newRow("three hex digits, then the key") << R"({"m":"\u00a digest=Zq7"})"
                                                    << R"({"m":"\\u00a digest=***"})";
    QTest::newRow("\\u at the end of a string") << R"({"m":"a \u"})"
                                                << R"({"m":"a \u"})";
    QTest::newRow("four hex digits spell the key") << R"({"m":"\u0064igest=Zq7"})"
                                                   << R"({"m":"digest=***"})";
    QTest::newRow("upper-case hex digits") << R"({"m":"\u0041 token=Zq7"})"
                                           << R"({"m":"A token=***"})";
}

void tst_VokLogRedact::unicodeEscapeIsFourHexDigitsOrNone()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString redacted = VokLogRedact::redact(text);
    QCOMPARE(redacted, expected);
    // Redacting the result again must change nothing, so the doubled backslash written above must
    // not turn into a new escape.
    QCOMPARE(VokLogRedact::redact(redacted), redacted);
}

namespace {

// The head, then the piece repeated to at least `size` characters, then the tail.
QString textOfSize(const QString& head, const QString& piece, const QString& tail, int size)
{
    // out ends at least size characters long and shorter than size plus one piece. The 7-character
    // piece "word" plus a blank, repeated 586 times, reaches 4102 characters for a size of 4096.
    QString out = head;
    out.reserve(size + piece.size() + tail.size());
    while (out.size() < size)
        out += piece;
    return out + tail;
}

// The processor time this thread has used, in nanoseconds: what other work on a loaded
// machine takes of the processor between two readings does not count.
qint64 threadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The shortest of a few redactions of the text, in processor time.
qint64 fastestRedaction(const QString& text)
{
    // The first run always replaces the start value. The minimum of five runs drops the runs that
    // other effects slowed.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 5; ++run) {
        const qint64 start = threadTime();
        const int size = VokLogRedact::redact(text).size();
        // size is never negative, so this adds 0, but it makes the measured value depend on the
        // redaction's result.
        fastest = qMin(fastest, threadTime() - start + (size < 0 ? 1 : 0));
    }
    return fastest;
}

} // namespace

void tst_VokLogRedact::redactionTimeGrowsLinearly_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("tail");

    // Each piece repeats many times a pattern of quotes, line breaks or a secret string spread
    // over two lines.
    QTest::newRow("quoted words") << ""
                                  << R"("word" )"
                                  << "";
    QTest::newRow("unclosed strings") << ""
                                      << "\"a\n"
                                      << "";
    QTest::newRow("secrets over two lines") << ""
                                            << "{\"pwd\":\"a\nb\"}"
                                            << "";
}

// Redacting sixteen times the text takes about sixteen times as long, never the square
// (the bound leaves room for the caches a larger text misses).
void tst_VokLogRedact::redactionTimeGrowsLinearly()
{
    QFETCH(QString, head);
    QFETCH(QString, piece);
    QFETCH(QString, tail);
    // The large text is 16 times the small one. Linear work takes about 16 times as long and a
    // square cost about 256 times; the bound is set at 64 times.
    const int size = 4 * 1024;
    const qint64 small = fastestRedaction(textOfSize(head, piece, tail, size));
    const qint64 large = fastestRedaction(textOfSize(head, piece, tail, 16 * size));
    QVERIFY2(
        large < 64 * qMax<qint64>(small, 1),
        qPrintable(
            QStringLiteral("%1 ns for 4 Ki characters, %2 ns for 64 Ki").arg(small).arg(large)));
}

void tst_VokLogRedact::isSecretKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("secret");

    // Secret keys include whole secret words in any case, names ending in a secret word, and keys
    // whose last part after a dot is a secret word.
    for (const char* key : {"password", "passwd", "pwd", "passcode", "token", "secret", "digest",
                            "md5", "verifyCode", "smsCode", "authCode", "privateKey", "private_key",
                            "screenPassword", "accessToken", "user.password", "a-b.PWD"})
        QTest::addRow("secret %s", key) << QString::fromLatin1(key) << true;
    // Harmless keys include code on its own, the empty key, keys where a secret word comes before
    // a dot or a dash, and a key with a blank in it.
    for (const char* key : {"account", "phone", "nickName", "email", "confId", "respCode", "code",
                            "id", "", "password.hint", "token-kind", "user pwd"})
        QTest::addRow("harmless %s", key) << QString::fromLatin1(key) << false;
}

void tst_VokLogRedact::isSecretKey()
{
    QFETCH(QString, key);
    QFETCH(bool, secret);
    QCOMPARE(VokLogRedact::isSecretKey(key), secret);
}

QTEST_GUILESS_MAIN(tst_VokLogRedact)
#include "tst_VokLogRedact.moc"
