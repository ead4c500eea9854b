/*
 * Checks that VokResourcePixmap::load decodes a picture from the program's resources once and
 * hands back that same pixmap afterwards, gives a null picture for a resource that is not there,
 * and reads a file on disk again on every call.
 */
#include "VokResourcePixmap.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class tst_VokResourcePixmap : public QObject
{
    Q_OBJECT

private slots:
    void resourcePictureIsDecodedOnce()
    {
        const QString path = QStringLiteral(":/image/topBar/close_normal.png");
        const QPixmap first = VokResourcePixmap::load(path);
        QCOMPARE(first.size(), QSize(28, 41));
        // An equal cache key shows the second call returned the first call's pixmap instead of
        // decoding again.
        QCOMPARE(VokResourcePixmap::load(path).cacheKey(), first.cacheKey());
    }

    void missingResourceGivesANullPicture()
    {
        const QString path = QStringLiteral(":/image/topBar/no_such_picture.png");
        QVERIFY(VokResourcePixmap::load(path).isNull());
        QVERIFY(VokResourcePixmap::load(path).isNull());
    }

    // A file on disk may change while the program runs: it is read again.
    void fileOutsideTheResourcesIsReadAgain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QImage small(4, 4, QImage::Format_RGB32);
        small.fill(Qt::red);
        QVERIFY(small.save(path));
        QCOMPARE(VokResourcePixmap::load(path).size(), QSize(4, 4));

        QImage large(8, 6, QImage::Format_RGB32);
        large.fill(Qt::blue);
        // Same path with a new size: an 8 by 6 result shows the 4 by 4 picture was not kept.
        QVERIFY(large.save(path));
        QCOMPARE(VokResourcePixmap::load(path).size(), QSize(8, 6));
    }
};

QTEST_MAIN(tst_VokResourcePixmap)
#include "tst_VokResourcePixmap.moc"
