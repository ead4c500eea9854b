/*
 * Checks VokYUVData in four ways. reset fills the three planes and the sizes, and clear empties
 * them again. A missing plane leaves the data empty. Colours go from RGB to YUV and back and stay
 * near the original. YUV2RGB turns down a null source and widths of 1 and 0.
 */
#include "VokYUVData.h"

#include <QtTest>

#include <vector>

using Vok::VokYUVData;

class tst_VokYUVData : public QObject
{
    Q_OBJECT

private slots:
    void resetCopiesPlanes();
    void nullPlaneChangesNothing();
    void rgbRoundTrip_data();
    void rgbRoundTrip();
    void yuv2rgbRefusesBadInput();
};

void tst_VokYUVData::resetCopiesPlanes()
{
    VokYUVData data;
    QVERIFY(data.isEmpty());
    // For a 5 by 3 picture, luma takes 15 bytes. Each chroma plane is halved and rounded up to 3
    // by 2, which is 6 bytes, so index 5 below is the last byte of v.
    const std::vector<unsigned char> y(15, 1), u(6, 2), v(6, 3);
    data.reset(y.data(), u.data(), v.data(), 5, 3);
    QVERIFY(!data.isEmpty());
    QCOMPARE(data.width(), 5);
    QCOMPARE(data.v()[5], (unsigned char)3);
    data.clear();
    QVERIFY(data.isEmpty());
    // After clear, the data reports empty and y() is null.
    QVERIFY(!data.y());
}

void tst_VokYUVData::nullPlaneChangesNothing()
{
    VokYUVData data;
    const std::vector<unsigned char> y(4, 1);
    // Only u is null here, yet the data stays empty, so reset takes all three planes or none.
    data.reset(y.data(), nullptr, y.data(), 2, 2);
    QVERIFY(data.isEmpty());
}

void tst_VokYUVData::rgbRoundTrip_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("grey") << QColor(128, 128, 128);
    QTest::newRow("red") << QColor(200, 30, 40);
    QTest::newRow("blue") << QColor(20, 60, 220);
}

void tst_VokYUVData::rgbRoundTrip()
{
    QFETCH(QColor, colour);
    const int w = 4, h = 4;
    std::vector<unsigned char> rgb;
    for (int i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {(unsigned char)colour.red(), (unsigned char)colour.green(),
                               (unsigned char)colour.blue()});
    // A 4 by 4 picture in 4:2:0 needs 16 luma bytes and two chroma planes of 4 bytes each: 24
    // bytes, or 16 * 3 / 2.
    std::vector<unsigned char> yuv(w * h * 3 / 2);
    int length = int(yuv.size());
    // length goes in as the room in yuv and comes back as the bytes written, which is 24 here.
    QVERIFY(VokYUVData::RGB2YUV(nullptr, nullptr, nullptr, rgb.data(), w, h, yuv.data(), length));
    QCOMPARE(length, w * h * 3 / 2);
    std::vector<unsigned char> back(w * h * 3);
    // Starts at 0. YUV2RGB sets it to 4 * 4 * 3 = 48.
    int backLength = 0;
    QVERIFY(VokYUVData::YUV2RGB(yuv.data(), w, h, back.data(), backLength));
    QCOMPARE(backLength, w * h * 3);
    // B, G, R order on the way back. The forward conversion is studio range and the way
    // back full range, so colours come back near, not equal; red and blue stay apart.
    QVERIFY(qAbs(back[2] - colour.red()) <= 16);
    QVERIFY(qAbs(back[1] - colour.green()) <= 16);
    QVERIFY(qAbs(back[0] - colour.blue()) <= 16);

    VokYUVData data;
    // This overload takes packed RGB with its byte count, 48 here, and produces data of the same
    // height.
    data.reset(rgb.data(), w, h, int(rgb.size()));
    QVERIFY(!data.isEmpty());
    QCOMPARE(data.height(), h);
}

void tst_VokYUVData::yuv2rgbRefusesBadInput()
{
    std::vector<unsigned char> buffer(64);
    int length = 0;
    // The three refusals are a null source, a width of 1 and a width of 0.
    QVERIFY(!VokYUVData::YUV2RGB(nullptr, 4, 4, buffer.data(), length));
    QVERIFY(!VokYUVData::YUV2RGB(buffer.data(), 1, 4, buffer.data(), length));
    QVERIFY(!VokYUVData::YUV2RGB(buffer.data(), 0, 4, buffer.data(), length));
}

QTEST_APPLESS_MAIN(tst_VokYUVData)
#include "tst_VokYUVData.moc"
