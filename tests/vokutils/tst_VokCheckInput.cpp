/*
 * Runs data-driven tests on the static string checks of VokCheckInput. Each data function fills a
 * text column and an expected-result column through shared helpers, and each test slot hands its
 * check function to verify(), which compares the result for the current row. acceptAllChecks
 * instead runs six checks on the same empty and nonsense inputs and expects true from every one.
 * Several rows use ideographs and emoji to show that lengths are counted in UTF-16 code units, not
 * in characters.
 */
#include "VokCheckInput.h"

#include <QtTest>

namespace {

using Check = bool (*)(QString);

// These column names must match the ones verify() fetches.
void addColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
}

void row(const char* name, const QString& text, bool expected)
{
    QTest::newRow(name) << text << expected;
}

// Must be called from the test slot whose data function filled the current row, because QFETCH
// reads that row.
void verify(Check check)
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(check(text), expected);
}

// Each emoji used here is two UTF-16 code units long, so three copies count as 6 and five copies
// as 10.
QString repeated(const QString& piece, int times)
{
    return piece.repeated(times);
}

} // namespace

class tst_VokCheckInput : public QObject
{
    Q_OBJECT

private slots:
    void dovCheckPhone_data();
    void dovCheckPhone() { verify(&VokCheckInput::dovCheckPhone); }
    void dovCheckPassword_data();
    void dovCheckPassword() { verify(&VokCheckInput::dovCheckPassword); }
    void dovCheckNickName_data();
    void dovCheckNickName() { verify(&VokCheckInput::dovCheckNickName); }
    void dovCheckEmail_data();
    void dovCheckEmail() { verify(&VokCheckInput::dovCheckEmail); }
    void dovCheckNonVIPScreenName_data();
    void dovCheckNonVIPScreenName() { verify(&VokCheckInput::dovCheckNonVIPScreenName); }
    void dovCheckVIPScreenName_data();
    void dovCheckVIPScreenName() { verify(&VokCheckInput::dovCheckVIPScreenName); }
    void dovScreenPassword_data();
    void dovScreenPassword() { verify(&VokCheckInput::dovScreenPassword); }
    void dovCheckPIC_data();
    void dovCheckPIC() { verify(&VokCheckInput::dovCheckPIC); }
    void acceptAllChecks_data();
    void acceptAllChecks();
    void instanceIsAPlainChild();
};

void tst_VokCheckInput::dovCheckPhone_data()
{
    addColumns();
    // Only a string of exactly eleven ASCII digits starting with 1 is expected to pass.
    row("eleven digits from 1", QStringLiteral("13800138000"), true);
    row("eleven digits from 1 ending in 9", QStringLiteral("19999999999"), true);
    row("twelve digits", QStringLiteral("138001380001"), false);
    row("ten digits", QStringLiteral("1380013800"), false);
    row("eleven digits from 2", QStringLiteral("23800138000"), false);
    row("letter inside", QStringLiteral("1380013800a"), false);
    // The blank counts toward the length, so this text is twelve characters long and is rejected.
    row("leading blank makes twelve", QStringLiteral(" 13800138000"), false);
    row("full-width digits", QStringLiteral("１３８００１３８０００"), false);
    row("empty", QString(), false);
}

void tst_VokCheckInput::dovCheckPassword_data()
{
    addColumns();
    // At least six UTF-16 code units are required. Six ideographs pass, and so do three emoji,
    // which are six code units.
    row("five characters", QStringLiteral("12345"), false);
    row("six characters", QStringLiteral("123456"), true);
    row("empty", QString(), false);
    row("six ideographs", QStringLiteral("密码密码密码"), true);
    row("three emoji are six code units", repeated(QStringLiteral("😀"), 3), true);
}

void tst_VokCheckInput::dovCheckNickName_data()
{
    addColumns();
    // At least two code units are required, so a single emoji passes while a single letter or
    // ideograph fails.
    row("one character", QStringLiteral("a"), false);
    row("two characters", QStringLiteral("ab"), true);
    row("one ideograph", QStringLiteral("林"), false);
    row("two ideographs", QStringLiteral("林一"), true);
    row("one emoji is two code units", QStringLiteral("😀"), true);
    row("empty", QString(), false);
}

void tst_VokCheckInput::dovCheckEmail_data()
{
    addColumns();
    row("plain address", QStringLiteral("user@example.com"), true);
    row("digits and underscore", QStringLiteral("user_01@mail-host.com.cn"), true);
    row("dot in the local part", QStringLiteral("first.last@example.com"), true);
    row("no at sign", QStringLiteral("userexample.com"), false);
    // A host of one character fails, while "example" with no dot passes.
    row("host of one character", QStringLiteral("user@e"), false);
    row("blank inside", QStringLiteral("us er@example.com"), false);
    row("trailing blank", QStringLiteral("user@example.com "), false);
    row("non-ASCII local part", QStringLiteral("用户@example.com"), false);
    row("hyphen in the local part", QStringLiteral("a-b@c.com"), true);
    row("at sign doubled", QStringLiteral("user@@example.com"), false);
    row("bracket in the local part", QStringLiteral("a[b@c.com"), false);
    row("capitals and digits in the local part", QStringLiteral("AB12@c.com"), true);
    // The dots after the host are kept unescaped, as the windows have always used them.
    row("the unescaped dot takes any character", QStringLiteral("user@exampleXcom"), true);
    row("no dot needed after the host", QStringLiteral("user@example"), true);
    row("the unescaped dot takes a second at sign", QStringLiteral("a@b@c.com"), true);
    row("empty", QString(), false);
}

void tst_VokCheckInput::dovCheckNonVIPScreenName_data()
{
    addColumns();
    // Expected to pass are texts of 5 to 11 characters that contain at least one ideograph from
    // U+4E00 to U+9FA5. The last four non-empty rows probe both ends of that range.
    row("five with one ideograph", QStringLiteral("abcd会"), true);
    row("eleven with one ideograph", QStringLiteral("会abcdefghij"), true);
    row("four with ideographs", QStringLiteral("会议室a"), false);
    row("twelve with ideographs", QStringLiteral("会议室abcdefghi"), false);
    row("Latin letters only", QStringLiteral("abcdefg"), false);
    row("first ideograph U+4E00", QStringLiteral("abcd") + QChar(0x4E00), true);
    row("last ideograph U+9FA5", QStringLiteral("abcd") + QChar(0x9FA5), true);
    row("just past the range U+9FA6", QStringLiteral("abcd") + QChar(0x9FA6), false);
    row("just before the range U+4DFF", QStringLiteral("abcd") + QChar(0x4DFF), false);
    row("empty", QString(), false);
}

void tst_VokCheckInput::dovCheckVIPScreenName_data()
{
    addColumns();
    // Even a name that the non-VIP rule would accept is expected to fail, as is the empty string.
    row("valid-looking name", QStringLiteral("会议室abcd"), false);
    row("empty", QString(), false);
}

void tst_VokCheckInput::dovScreenPassword_data()
{
    addColumns();
    // Up to nine code units pass, including none. Five emoji are ten code units and fail.
    row("empty passes", QString(), true);
    row("nine characters", QStringLiteral("123456789"), true);
    row("ten characters", QStringLiteral("1234567890"), false);
    row("five emoji are ten code units", repeated(QStringLiteral("😀"), 5), false);
}

void tst_VokCheckInput::dovCheckPIC_data()
{
    addColumns();
    // Accepted are a two-digit number from 01 to 25 followed by one character and lowercase "jpg",
    // with nothing before or after.
    row("07.jpg", QStringLiteral("07.jpg"), true);
    row("01.jpg", QStringLiteral("01.jpg"), true);
    row("19.jpg", QStringLiteral("19.jpg"), true);
    row("25.jpg", QStringLiteral("25.jpg"), true);
    row("26.jpg", QStringLiteral("26.jpg"), false);
    row("00.jpg", QStringLiteral("00.jpg"), false);
    row("single digit 7.jpg", QStringLiteral("7.jpg"), false);
    row("other extension", QStringLiteral("07.png"), false);
    row("upper case", QStringLiteral("07.JPG"), false);
    row("with a folder", QStringLiteral("img/07.jpg"), false);
    // The character before "jpg" need not be a dot.
    row("any character before jpg", QStringLiteral("07_jpg"), true);
    row("empty", QString(), false);
}

// Each check listed here is expected to return true for both an empty text and a nonsense one.
void tst_VokCheckInput::acceptAllChecks_data()
{
    QTest::addColumn<void*>("check");
    QTest::addColumn<QString>("text");
    const struct
    {
        const char* name;
        Check check;
    } checks[] = {
        {"dovCheckVerifyCode", &VokCheckInput::dovCheckVerifyCode},
        {"vokCheckEmail", &VokCheckInput::vokCheckEmail},
        {"vokCheckNickName", &VokCheckInput::vokCheckNickName},
        {"vokCheckPassWord", &VokCheckInput::vokCheckPassWord},
        {"vokCheckPhoneNumber", &VokCheckInput::vokCheckPhoneNumber},
        {"vokCheckVerifyCode", &VokCheckInput::vokCheckVerifyCode},
    };
    for (const auto& entry : checks) {
        // The check is stored as void* so it fits a column type QTest can hold; acceptAllChecks
        // casts it back before calling it.
        QTest::addRow("%s empty", entry.name) << reinterpret_cast<void*>(entry.check) << QString();
        QTest::addRow("%s garbage", entry.name)
            << reinterpret_cast<void*>(entry.check) << QStringLiteral("@@ !");
    }
}

void tst_VokCheckInput::acceptAllChecks()
{
    QFETCH(void*, check);
    QFETCH(QString, text);
    QVERIFY(reinterpret_cast<Check>(check)(text));
}

// The constructor takes a parent and passes it to QObject, so the owner deletes the checker when
// it goes out of scope.
void tst_VokCheckInput::instanceIsAPlainChild()
{
    QObject owner;
    auto* checker = new VokCheckInput(&owner);
    QCOMPARE(checker->parent(), &owner);
}

QTEST_GUILESS_MAIN(tst_VokCheckInput)
#include "tst_VokCheckInput.moc"
