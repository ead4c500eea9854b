/*
 * Tests Utf8Field::keptLength and Utf8Field::copy, which fit a UTF-8 text into a fixed-size byte
 * field. For each row, keptLength must give the number of text bytes kept. copy must write exactly
 * those bytes followed by a NUL, never touch a byte past the field, and never end the field
 * partway through a multi-byte character. The data rows slide characters of each width across the
 * last usable byte of a 128-byte field, which holds at most 127 text bytes plus the NUL.
 */
#include "Utf8Field.h"

#include <QtTest>

#include <cstring>

class tst_Utf8Field : public QObject
{
    Q_OBJECT

private slots:
    void fieldEndsOnAWholeCharacter_data();
    void fieldEndsOnAWholeCharacter();
};

namespace {

// 名 (three bytes), é (two bytes) and an emoji (four bytes).
const QByteArray kThree = QByteArrayLiteral("\xE5\x90\x8D");
const QByteArray kTwo = QByteArrayLiteral("\xC3\xA9");
const QByteArray kFour = QByteArrayLiteral("\xF0\x9F\x98\x80");

QByteArray ascii(int bytes)
{
    return QByteArray(bytes, 'a');
}

} // namespace

// Each row gives the source text, the field size in bytes including the NUL, and the number of
// text bytes that must survive.
void tst_Utf8Field::fieldEndsOnAWholeCharacter_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("kept");

    // 127 ASCII bytes plus the NUL fill a 128-byte field exactly. Any longer ASCII text is cut to
    // the same 127 bytes.
    QTest::newRow("ascii that fits") << ascii(127) << 128 << 127;
    QTest::newRow("ascii one byte over") << ascii(128) << 128 << 127;
    QTest::newRow("ascii far over") << ascii(400) << 128 << 127;
    // An empty text keeps nothing, and the field holds only the NUL.
    QTest::newRow("empty") << QByteArray() << 128 << 0;
    // The same three cases run for each character width: a character cut by the end of the field,
    // a character ending on the last usable byte, and text made only of that character.
    for (const auto& [name, character] : {std::pair<const char*, QByteArray>{"2-byte", kTwo},
                                          {"3-byte", kThree},
                                          {"4-byte", kFour}}) {
        // The width is the number of bytes in one character.
        const int width = character.size();
        // The character starts at each byte that leaves part of it past byte 127.
        for (int start = 128 - width; start <= 126; ++start)
            QTest::addRow("%s character across the end, from byte %d", name, start)
                << ascii(start) + character + ascii(20) << 128 << start;
        // ascii(127 - width) followed by the character ends at byte 126, so all 127 bytes fit and
        // the trailing ASCII is cut. For example, with width 3 this is 124 ASCII bytes, then 3
        // character bytes.
        QTest::addRow("%s character ending on the last byte", name)
            << ascii(127 - width) + character + ascii(20) << 128 << 127;
        // Only whole characters fit in 127 bytes. For example, width 2 keeps 126 bytes, width 3
        // keeps 126 and width 4 keeps 124.
        QTest::addRow("%s characters only", name)
            << character.repeated(200) << 128 << 127 / width * width;
    }
    // 42 three-byte characters are 126 bytes, below the 127-byte limit, so nothing is cut.
    QTest::newRow("a name of 3-byte characters that fits") << kThree.repeated(42) << 128 << 126;
    // A run of continuation bytes has no lead byte to step back to, so the cut falls at the
    // 127-byte limit.
    QTest::newRow("continuation bytes that make no character")
        << QByteArray(200, '\x80') << 128 << 127;
    // A field of size 1 has room only for the NUL, so no text byte is kept.
    QTest::newRow("a field for the NUL only") << kThree << 1 << 0;
    // A field of size 3 holds two text bytes, fewer than the four the character needs, so the
    // character is dropped whole.
    QTest::newRow("a field too small for the character") << kFour << 3 << 0;
}

void tst_Utf8Field::fieldEndsOnAWholeCharacter()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(int, kept);

    // keptLength is checked on its own first, before copy writes anything.
    QCOMPARE(int(Utf8Field::keptLength(text.constData(), size_t(size))), kept);
    // The field is pre-filled with a non-zero byte and has 8 guard bytes beyond size. Any NUL
    // found must therefore come from copy, and any change to a guard byte is a write past the
    // field.
    QByteArray field(size + 8, '\x7f'); // bytes past the field must stay untouched
    Utf8Field::copy(field.data(), size_t(size), text.constData());
    // Reading the field as a C string stops at the NUL that copy wrote. Both the kept length and
    // the terminator are checked by this one comparison.
    QCOMPARE(QByteArray(field.constData()), text.left(kept));
    QCOMPARE(field.mid(size), QByteArray(8, '\x7f'));
    // Whole characters in, whole characters out.
    if (!QString::fromUtf8(text).contains(QChar::ReplacementCharacter))
        QVERIFY(!QString::fromUtf8(field.constData()).contains(QChar::ReplacementCharacter));
}

QTEST_GUILESS_MAIN(tst_Utf8Field)
#include "tst_Utf8Field.moc"
