/*
 * Checks two avatar helpers. userHeadImage turns a key of the form icon_NN, with NN from 01 to 25,
 * and a size kind into a round pixmap of a built-in picture. userHeadPixmap composes any picture
 * file into a round head whose size depends on its kind. The pixel checks compare against the
 * picture stretched to a square with fast scaling, which stretchedAvatar reproduces.
 */
#include "avatar/UserHeadImage.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The avatar picture as the head composes it, before the mould cuts it round.
QImage stretchedAvatar(const QString& digits, int side)
{
    return QImage(QStringLiteral(":/image/image/userImage/%1.jpg").arg(digits))
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class tst_UserHeadImage : public QObject
{
    Q_OBJECT

private slots:
    void avatarKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("sizeKind");
        QTest::addColumn<int>("side"); // 0: empty picture

        for (int sizeKind : {0, 1, 2}) {
            // Size kinds 0 and 1 both give 84 pixels, and kind 2 gives 110.
            const int side = sizeKind == 2 ? 110 : 84;
            const QByteArray kind = " size " + QByteArray::number(sizeKind);
            QTest::newRow("icon_01" + kind) << "icon_01" << sizeKind << side;
            QTest::newRow("icon_25" + kind) << "icon_25" << sizeKind << side;
            // Only 01 to 25 are accepted. Keys 26 and 00, a single digit, capital letters and a
            // bare file name all give an empty pixmap at every size kind.
            QTest::newRow("icon_26" + kind) << "icon_26" << sizeKind << 0;
            QTest::newRow("icon_00" + kind) << "icon_00" << sizeKind << 0;
            QTest::newRow("one digit" + kind) << "icon_1" << sizeKind << 0;
            QTest::newRow("capitals" + kind) << "ICON_01" << sizeKind << 0;
            QTest::newRow("file name" + kind) << "01.jpg" << sizeKind << 0;
        }
        // A size kind outside 0 to 2 gives an empty pixmap even for a valid key.
        QTest::newRow("size kind 3") << "icon_01" << 3 << 0;
        QTest::newRow("size kind -1") << "icon_01" << -1 << 0;
    }

    void avatarKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, sizeKind);
        QFETCH(int, side);

        const QPixmap head = userHeadImage(key, sizeKind);
        if (side == 0) {
            QVERIFY(head.isNull());
            return;
        }
        QCOMPARE(head.size(), QSize(side, side));
        const QImage image = head.toImage();
        // Round: the corners are fully transparent, the middle is the avatar.
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // The key's last two characters name the picture file; for example, icon_07 reads 07.jpg.
        const QString digits = key.right(2);
        const QPoint middle(side / 2, side / 2);
        QCOMPARE(image.pixelColor(middle), stretchedAvatar(digits, side).pixelColor(middle));
    }

    void everyAvatarLoadsAndSizeKindOneMatchesSizeKindZero()
    {
        for (int number = 1; number <= 25; ++number) {
            // Zero-padded to two digits, so 7 becomes "07".
            const QString digits = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
            QVERIFY(!stretchedAvatar(digits, 84).isNull());
            const QString key = QStringLiteral("icon_") + digits;
            // Size kind 1 must match kind 0 pixel for pixel, not only in size.
            QCOMPARE(userHeadImage(key, 1).toImage(), userHeadImage(key, 0).toImage());
        }
    }

    void composeKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("side");
        QTest::newRow("84") << 0 << 84;
        QTest::newRow("110 with border") << 2 << 110;
        // Kind 1 gives a 30-pixel head with a ring, and any kind other than 0 and 2 also gives 30.
        QTest::newRow("30 with ring") << 1 << 30;
        QTest::newRow("any other kind") << 9 << 30;
    }

    void composeKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, side);
        const QImage head =
            userHeadPixmap(QStringLiteral(":/image/image/userImage/07.jpg"), kind).toImage();
        QCOMPARE(head.size(), QSize(side, side));
        QCOMPARE(qAlpha(head.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(head.pixel(side - 1, side - 1)), 0);
        QCOMPARE(head.pixelColor(side / 2, side / 2),
                 stretchedAvatar(QStringLiteral("07"), side).pixelColor(side / 2, side / 2));
        if (side == 30) {
            // The light ring lies around the picture.
            int ring = 0;
            for (int x = 0; x < side; ++x) {
                for (int y = 0; y < side; ++y)
                    ring += head.pixelColor(x, y) == QColor(234, 234, 234) ? 1 : 0;
            }
            QVERIFY(ring > 0);
        }
    }

    void nonSquarePictureIsStretchedToTheSquare()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("wide.png"));
        // The picture's left half is red and its right half blue. Stretched to 84 pixels wide, x
        // 20 falls in the red half and x 63 in the blue half.
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        for (int y = 0; y < 100; ++y) {
            for (int x = 100; x < 200; ++x)
                wide.setPixelColor(x, y, Qt::blue);
        }
        QVERIFY(wide.save(file));
        const QImage head = userHeadPixmap(file, 0).toImage();
        QCOMPARE(head.pixelColor(20, 42), QColor(Qt::red));
        QCOMPARE(head.pixelColor(63, 42), QColor(Qt::blue));
        // Stretched, not letterboxed: the top of the circle is picture too.
        QCOMPARE(head.pixelColor(30, 6), QColor(Qt::red));
    }

    void pictureThatDoesNotLoadLeavesTheHeadEmpty()
    {
        // A file that fails to load still gives an 84-pixel head, transparent in the middle, and
        // not a null pixmap.
        const QImage head = userHeadPixmap(QStringLiteral("/no/such/picture.jpg"), 0).toImage();
        QCOMPARE(head.size(), QSize(84, 84));
        QCOMPARE(qAlpha(head.pixel(42, 42)), 0);
    }
};

QTEST_MAIN(tst_UserHeadImage)
#include "tst_UserHeadImage.moc"
