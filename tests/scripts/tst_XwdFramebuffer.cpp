/*
 * Checks XwdFramebuffer::read against XWD files built byte by byte in a temporary folder that
 * LUMADOCK_FRAMEBUFFER names. xwd() turns a Header, whose defaults describe a 3x2, 32-bit
 * TrueColor screen, into big-endian header words, the window name, a colour map and padded pixel
 * lines. Each row changes one field or cuts the file. init points the variable at the folder
 * before every row, and write replaces the file there. Readable rows compare every returned pixel
 * row by row. Refusal rows expect a null image and an error holding a given phrase.
 */
#include "XwdFramebuffer.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// The framebuffer file of the virtual X server, read as the screen-level checks read it:
// pictures in the visuals and byte orders a server writes, and clear refusals of a file
// that is not a readable screen.
namespace {

// The header fields a test sets; the others are written as a server writes them.
struct Header
{
    // read accepts 7; the "another version" row with 6 expects an error naming "version 7".
    quint32 version = 7;
    quint32 format = 2; // ZPixmap
    quint32 bitsPerPixel = 32;
    quint32 byteOrder = 0;   // least significant byte first
    quint32 visualClass = 4; // TrueColor
    // These are the red, green and blue masks, in that order. The default puts red in bits 16 to
    // 23.
    quint32 masks[3] = {0xff0000, 0xff00, 0xff};
    // This is the colour-map entry count the header claims; xwd writes at most 256 entries of 12
    // bytes each.
    quint32 colours = 2;
    int width = 3;
    int height = 2;
};

// An XWD file of a width x height screen whose pixels are those given (as the server
// keeps them), less cut bytes at its end.
QByteArray xwd(const Header& header, const QVector<quint32>& pixels, int cut = 0)
{
    const QByteArray name("Xvfb test:0.0");
    // The name follows the 25 four-byte words, with its NUL counted: 100 + 13 + 1 = 114.
    const quint32 headerSize = 100 + quint32(name.size()) + 1;
    const quint32 bytesPerPixel = header.bitsPerPixel / 8;
    // Lines padded to 32 bits.
    const quint32 bytesPerLine = (quint32(header.width) * bytesPerPixel + 3) / 4 * 4;
    // The header words are always big-endian, whatever header.byteOrder says; byteOrder governs
    // only the pixel bytes.
    const quint32 fields[25] = {headerSize,
                                header.version,
                                header.format,
                                24,
                                quint32(header.width),
                                quint32(header.height),
                                0,
                                header.byteOrder,
                                32,
                                header.byteOrder,
                                32,
                                header.bitsPerPixel,
                                bytesPerLine,
                                header.visualClass,
                                header.masks[0],
                                header.masks[1],
                                header.masks[2],
                                8,
                                256,
                                header.colours,
                                quint32(header.width),
                                quint32(header.height),
                                0,
                                0,
                                0};
    QByteArray file;
    for (quint32 field : fields) {
        char bytes[4];
        qToBigEndian(field, bytes);
        file.append(bytes, 4);
    }
    file.append(name).append('\0');
    // No more entries than a server writes, whatever count the header claims.
    file.append(QByteArray(int(qMin<quint32>(header.colours, 256)) * 12, '\x7f'));
    for (int y = 0; y < header.height; ++y) {
        QByteArray line(int(bytesPerLine), '\0');
        for (int x = 0; x < header.width; ++x) {
            // value() yields 0 past the vector's end, so missing pixels come out black.
            const quint32 pixel = pixels.value(y * header.width + x);
            for (quint32 i = 0; i < bytesPerPixel; ++i) {
                // For example, 0xff0000 at 32 bits becomes 00 00 ff 00 least significant byte
                // first and 00 ff 00 00 most significant first. At 24 bits, most significant
                // first, it is ff 00 00.
                const quint32 shift = header.byteOrder == 0 ? 8 * i : 8 * (bytesPerPixel - 1 - i);
                line[int(x * bytesPerPixel + i)] = char((pixel >> shift) & 0xff);
            }
        }
        file.append(line);
    }
    // The "pixels cut short" row drops 1 byte, leaving the last line incomplete.
    file.chop(cut);
    return file;
}

} // namespace

class tst_XwdFramebuffer : public QObject
{
    Q_OBJECT

private slots:
    // This runs before each row. Every row shares m_dir, so a row sees whatever file the previous
    // one left unless it writes or removes it.
    void init() { qputenv("LUMADOCK_FRAMEBUFFER", m_dir.filePath("Xvfb_screen0").toUtf8()); }

    void readsThePixelsInTheServersVisual_data();
    void readsThePixelsInTheServersVisual();
    void refusesWhatIsNotAReadableScreen_data();
    void refusesWhatIsNotAReadableScreen();

private:
    bool write(const QByteArray& contents);

    QTemporaryDir m_dir;
};

// WriteOnly truncates, so this replaces the previous row's file. It returns false on a short
// write.
bool tst_XwdFramebuffer::write(const QByteArray& contents)
{
    QFile file(m_dir.filePath("Xvfb_screen0"));
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

void tst_XwdFramebuffer::readsThePixelsInTheServersVisual_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QVector<QRgb>>("expected"); // row by row

    // Red, green, blue / white, black, grey in each visual.
    const QVector<QRgb> six{qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(128, 128, 128)};
    Header lsb;
    QTest::newRow("32 bits, least significant byte first")
        << xwd(lsb, {0xff0000, 0xff00, 0xff, 0xffffff, 0, 0x808080}) << QRect() << six;
    Header msb;
    msb.byteOrder = 1;
    QTest::newRow("32 bits, most significant byte first")
        << xwd(msb, {0xff0000, 0xff00, 0xff, 0xffffff, 0, 0x808080}) << QRect() << six;
    Header bgr;
    bgr.masks[0] = 0xff;
    bgr.masks[2] = 0xff0000;
    QTest::newRow("32 bits, blue in the high byte")
        << xwd(bgr, {0xff, 0xff00, 0xff0000, 0xffffff, 0, 0x808080}) << QRect() << six;
    Header packed;
    packed.bitsPerPixel = 24;
    packed.byteOrder = 1;
    QTest::newRow("24 bits packed, lines padded")
        << xwd(packed, {0xff0000, 0xff00, 0xff, 0xffffff, 0, 0x808080}) << QRect() << six;
    Header short565;
    short565.bitsPerPixel = 16;
    short565.masks[0] = 0xf800;
    short565.masks[1] = 0x07e0;
    short565.masks[2] = 0x001f;
    // Grey 0x8410 has red 16 of 31, green 32 of 63 and blue 16 of 31. The expected 131 and 129
    // equal 16*255/31 and 32*255/63 with the fraction dropped.
    QTest::newRow("16 bits, 5-6-5")
        << xwd(short565, {0xf800, 0x07e0, 0x001f, 0xffff, 0, 0x8410}) << QRect()
        << QVector<QRgb>{qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                         qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(131, 129, 131)};
    // Columns 1 and 2 of both rows give green, blue, black and grey. The other rows pass an empty
    // QRect and get all six pixels.
    QTest::newRow("a part of the screen")
        << xwd(lsb, {0xff0000, 0xff00, 0xff, 0xffffff, 0, 0x808080}) << QRect(1, 0, 2, 2)
        << QVector<QRgb>{qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0), qRgb(128, 128, 128)};
}

void tst_XwdFramebuffer::readsThePixelsInTheServersVisual()
{
    QFETCH(QByteArray, file);
    QFETCH(QRect, area);
    QFETCH(QVector<QRgb>, expected);
    QVERIFY(write(file));
    QString error;
    // read fills error only on failure, so on success it must stay empty.
    const QImage picture = XwdFramebuffer::read(area, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVector<QRgb> shown;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            shown << picture.pixel(x, y);
    }
    QCOMPARE(shown, expected);
}

void tst_XwdFramebuffer::refusesWhatIsNotAReadableScreen_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QString>("reason");

    const QVector<quint32> pixels(6, 0xff0000);
    Header plain;
    QTest::newRow("pixels cut short") << xwd(plain, pixels, 1) << QRect() << "do not fit";
    // Sixty bytes end inside the 100-byte block of header words.
    QTest::newRow("header cut short") << xwd(plain, pixels).left(60) << QRect() << "shorter";
    Header old;
    old.version = 6;
    QTest::newRow("another version") << xwd(old, pixels) << QRect() << "version 7";
    Header planes;
    planes.format = 1;
    QTest::newRow("planes, not pixels") << xwd(planes, pixels) << QRect() << "ZPixmap";
    Header paletted;
    paletted.visualClass = 3;
    QTest::newRow("a colour map visual") << xwd(paletted, pixels) << QRect() << "TrueColor";
    Header unset;
    unset.masks[1] = 0;
    QTest::newRow("visual not written yet") << xwd(unset, pixels) << QRect() << "masks";
    Header huge;
    huge.colours = 0x40000000;
    QTest::newRow("colour map past the end") << xwd(huge, pixels) << QRect() << "do not fit";
    // Columns 2 and 3 are asked for on a screen 3 wide, so column 3 is off it.
    QTest::newRow("area beside the screen")
        << xwd(plain, pixels) << QRect(2, 1, 2, 1) << "not on the 3x2 screen";
    // An empty file stands for removing the file; the message starts with the file's name.
    QTest::newRow("no file") << QByteArray() << QRect() << "Xvfb_screen0: ";
}

void tst_XwdFramebuffer::refusesWhatIsNotAReadableScreen()
{
    QFETCH(QByteArray, file);
    QFETCH(QRect, area);
    QFETCH(QString, reason);
    if (file.isEmpty())
        QFile::remove(m_dir.filePath("Xvfb_screen0"));
    else
        QVERIFY(write(file));
    QString error;
    QVERIFY(XwdFramebuffer::read(area, &error).isNull());
    QVERIFY2(error.contains(reason), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_XwdFramebuffer)
#include "tst_XwdFramebuffer.moc"
