/*
 * Checks ParticipantsWidget, a participant tile built from stacked QLabel layers named after the
 * FeatureLayer keys, plus a "userImage" push button and a "textFrame" widget. Each test builds a
 * fresh tile, picks a form with setForm, and changes layers through setLayerVisible, setLayerText,
 * setLayerPixmap or setLayerMovie. It then reads the children back by object name to check
 * geometry, text, colour, clicks and painted pixels. The helpers find a layer's label through its
 * enum key name, so the tests rely on each FeatureLayer key naming one child label.
 */
#include "common/ParticipantsWidget.h"
#include "look/WidgetLook.h"

#include "VokReadQssFile.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

namespace {

using Layer = ParticipantsWidget::FeatureLayer;

// Looks up the child label whose object name is the key of the given layer, giving null when there
// is none.
QLabel* layerLabel(const ParticipantsWidget& tile, Layer layer)
{
    const char* name = QMetaEnum::fromType<Layer>().valueToKey(layer);
    return tile.findChild<QLabel*>(QLatin1String(name));
}

// Lists the shown parts in the enum's declaration order, with "userImage" last if the button is
// shown, so the expected lists in forms_data must follow that same order. It uses isHidden rather
// than isVisible, so the answer does not depend on whether the tile itself is on screen.
QStringList shownLayers(const ParticipantsWidget& tile)
{
    const QMetaEnum layers = QMetaEnum::fromType<Layer>();
    QStringList shown;
    for (int i = 0; i < layers.keyCount(); ++i) {
        if (!layerLabel(tile, Layer(layers.value(i)))->isHidden())
            shown << QLatin1String(layers.key(i));
    }
    if (!tile.findChild<QPushButton*>(QStringLiteral("userImage"))->isHidden())
        shown << QStringLiteral("userImage");
    return shown;
}

// An 84 by 84 pixmap of one colour, the size of the grid tile's picture area.
QPixmap filled(const QColor& colour)
{
    QPixmap pixmap(84, 84);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

class tst_ParticipantsWidget : public QObject
{
    Q_OBJECT

private slots:
    // One row per form number: 0 is the grid tile, 1 the invite tile and 2 the row. Each row gives
    // the tile's size, the parts shown right after setForm, the picture's and the text frame's
    // geometry in tile coordinates, and the nickname text the form sets.
    void forms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QRect>("pictureRect"); // of the user image layer, or the button
        QTest::addColumn<QRect>("textFrame");
        QTest::addColumn<QString>("name");

        QTest::newRow("grid tile")
            << 0 << QSize(84, 108)
            << QStringList{"BackgroundLayer", "HostRingLayer", "UserImageLayer",
                           "VoiceLevelLayer", "MicStateLayer", "ProjectingLayer"}
            << QRect(0, 0, 84, 84) << QRect(0, 84, 84, 24) << "";
        // In the invite form the picture is the "userImage" button, inset by one pixel on each
        // side of the 84 by 84 area, and the nickname layer carries the form's own label text.
        QTest::newRow("invite tile")
            << 1 << QSize(84, 108) << QStringList{"BackgroundLayer", "NickNameLayer", "userImage"}
            << QRect(1, 1, 82, 82) << QRect(0, 84, 84, 24) << "邀请";
        // The row form lays its parts out left to right: the 28 by 28 picture at x 21, then the
        // text frame from x 60 to 192 holding the name and both tags.
        QTest::newRow("row") << 2 << QSize(222, 38)
                             << QStringList{"HostRingLayer",     "UserImageLayer",
                                            "VoiceLevelLayer",   "MicStateLayer",
                                            "NickNameLayer",     "HostTagLayer",
                                            "ProjectorTagLayer", "StatusIconLayer"}
                             << QRect(21, 5, 28, 28) << QRect(60, 10, 132, 18) << "";
    }

    void forms()
    {
        QFETCH(int, form);
        QFETCH(QSize, size);
        QFETCH(QStringList, shown);
        QFETCH(QRect, pictureRect);
        QFETCH(QRect, textFrame);
        QFETCH(QString, name);

        ParticipantsWidget tile;
        tile.setForm(form);
        tile.show();
        // Waiting for exposure lets layout run before any geometry is read.
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.objectName(), QStringLiteral("ParticipantsWidget"));
        QCOMPARE(tile.size(), size);
        QCOMPARE(shownLayers(tile), shown);
        // Form 1 reports its picture through the button and the other forms through the user image
        // label, matching the pictureRect column.
        QWidget* picture = form == 1 ? static_cast<QWidget*>(
                               tile.findChild<QPushButton*>(QStringLiteral("userImage")))
                                     : layerLabel(tile, ParticipantsWidget::UserImageLayer);
        QCOMPARE(picture->geometry(), pictureRect);
        QCOMPARE(tile.findChild<QWidget*>(QStringLiteral("textFrame"))->geometry(), textFrame);
        QCOMPARE(layerLabel(tile, ParticipantsWidget::NickNameLayer)->text(), name);
        // Only the row form fills the two tag layers with their bracketed texts.
        if (form == 2) {
            QCOMPARE(layerLabel(tile, ParticipantsWidget::HostTagLayer)->text(),
                     QStringLiteral("(主持人)"));
            QCOMPARE(layerLabel(tile, ParticipantsWidget::ProjectorTagLayer)->text(),
                     QStringLiteral("(投影人)"));
        }
    }

    // The test expects setForm(0) right after construction to keep a layer hidden by hand, so the
    // first call counts as the form already in place. Going to form 2 and back to 0 then
    // re-applies form 0's shown set and brings the microphone layer back.
    void sameFormAgainChangesNothing()
    {
        ParticipantsWidget tile;
        tile.setLayerVisible(ParticipantsWidget::MicStateLayer, false);
        tile.setForm(0);
        QVERIFY(layerLabel(tile, ParticipantsWidget::MicStateLayer)->isHidden());
        tile.setForm(2);
        tile.setForm(0);
        QVERIFY(!layerLabel(tile, ParticipantsWidget::MicStateLayer)->isHidden());
    }

    // A click reaches the topmost shown layer under the pointer, within its mask.
    void clicks_data()
    {
        // Points are in tile coordinates. The layer column holds the FeatureLayer value expected
        // in both signals: 1 host ring, 2 user image, 3 voice level, 4 microphone, 5 projecting
        // mark, 6 nickname.
        QTest::addColumn<int>("form");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("layer"); // -1: no signal

        const QStringList none;
        // At the picture's centre the voice level layer lies above the user image and takes the
        // click. Hiding the voice level hands the click to the user image below it.
        QTest::newRow("picture: voice level") << 0 << none << true << QPoint(42, 42) << 3;
        QTest::newRow("picture without level: user image")
            << 0 << QStringList{"VoiceLevelLayer"} << true << QPoint(42, 42) << 2;
        // (42, 1) sits on the top edge of the round picture, where only the host ring's mask
        // reaches. (1, 1) lies outside every round mask, so nothing reports.
        QTest::newRow("ring edge: host ring") << 0 << none << true << QPoint(42, 1) << 1;
        QTest::newRow("masked-off corner") << 0 << none << true << QPoint(1, 1) << -1;
        QTest::newRow("microphone") << 0 << none << true << QPoint(74, 74) << 4;
        QTest::newRow("projecting mark") << 0 << none << true << QPoint(66, 6) << 5;
        QTest::newRow("name") << 0 << none << true << QPoint(42, 96) << 6;
        // With setClickable(false), even a hit on a shown layer emits no signal.
        QTest::newRow("not clickable") << 0 << none << false << QPoint(42, 42) << -1;
        QTest::newRow("row picture: host ring") << 2 << none << true << QPoint(35, 19) << 1;
        QTest::newRow("row picture without ring")
            << 2 << QStringList{"HostRingLayer"} << true << QPoint(35, 19) << 2;
        // With both tags hidden, the name at x 70 gets the click. In the next row, a point on the
        // shown host tag emits nothing.
        QTest::newRow("row name") << 2 << QStringList{"HostTagLayer", "ProjectorTagLayer"} << true
                                  << QPoint(70, 19) << 6;
        QTest::newRow("row host tag")
            << 2 << QStringList{"ProjectorTagLayer"} << true << QPoint(188, 19) << -1;
    }

    void clicks()
    {
        QFETCH(int, form);
        QFETCH(QStringList, hidden);
        QFETCH(bool, clickable);
        QFETCH(QPoint, point);
        QFETCH(int, layer);

        ParticipantsWidget tile;
        tile.setForm(form);
        tile.setClickable(clickable);
        const QMetaEnum layers = QMetaEnum::fromType<Layer>();
        // Hidden layers are given by enum key and turned back into values through the meta-enum.
        for (const QString& name : hidden)
            tile.setLayerVisible(Layer(layers.keyToValue(name.toLatin1().constData())), false);
        // The name gets text and is shown, so the name rows have something to hit.
        tile.setLayerText(ParticipantsWidget::NickNameLayer, QStringLiteral("张三"));
        tile.setLayerVisible(ParticipantsWidget::NickNameLayer, true);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));

        QSignalSpy clicked(&tile, &ParticipantsWidget::signal_clicked);
        QSignalSpy doubleClicked(&tile, &ParticipantsWidget::signal_doubleClicked);
        // Events go to the tile's window, so they pass through the tile's own hit-testing as a
        // real pointer's would.
        QTest::mouseClick(tile.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(tile.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        if (layer < 0) {
            QCOMPARE(clicked.count(), 0);
            QCOMPARE(doubleClicked.count(), 0);
            return;
        }
        // The double-click sequence may bring clicks of its own, so the test requires at least one
        // click but exactly one double click.
        QVERIFY(clicked.count() >= 1);
        QCOMPARE(clicked.first().first().value<Layer>(), Layer(layer));
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.first().first().value<Layer>(), Layer(layer));
    }

    void inviteButtonReportsTheUserImageLayer()
    {
        ParticipantsWidget tile;
        tile.setForm(1);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QSignalSpy clicked(&tile, &ParticipantsWidget::signal_clicked);
        QTest::mouseClick(tile.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(42, 42));
        // The invite button's click is reported as UserImageLayer; QTRY_COMPARE keeps processing
        // events until the count is reached.
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<Layer>(), ParticipantsWidget::UserImageLayer);
    }

    void longNameIsElidedAndKeptWhole_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("grid tile") << 0;
        QTest::newRow("row") << 2;
    }

    void longNameIsElidedAndKeptWhole()
    {
        QFETCH(int, form);
        const QString whole = QStringLiteral("一个非常非常非常非常长的名字 with more words");
        ParticipantsWidget tile;
        tile.setForm(form);
        // Clearing both tags, turning host style off and hiding the projector tag leaves the whole
        // text frame to the name.
        tile.setLayerText(ParticipantsWidget::HostTagLayer, QString());
        tile.setLayerText(ParticipantsWidget::ProjectorTagLayer, QString());
        tile.setHostStyle(false);
        tile.setLayerVisible(ParticipantsWidget::ProjectorTagLayer, false);
        tile.setLayerText(ParticipantsWidget::NickNameLayer, whole);
        QLabel* name = layerLabel(tile, ParticipantsWidget::NickNameLayer);
        const QString elided = name->text();
        // U+2026 is the horizontal ellipsis. The shown text ends with it, while the tool tip and
        // the NickNameKey data keep the whole name.
        QVERIFY(elided.endsWith(QChar(0x2026)));
        QCOMPARE(name->toolTip(), whole);
        QCOMPARE(tile.data(ParticipantsWidget::NickNameKey).toString(), whole);
        const int room = tile.findChild<QWidget*>(QStringLiteral("textFrame"))->width();
        // The elided text must fit the text frame's width when measured in the label's own font.
        QVERIFY(QFontMetrics(name->font()).horizontalAdvance(elided) <= room);

        // The host tag takes its room from the name.
        tile.setHostStyle(true);
        tile.setLayerText(ParticipantsWidget::HostTagLayer, QStringLiteral("(主持人)"));
        // Once the host tag holds text, the name is elided again to a shorter string, and the tool
        // tip still holds it whole.
        QVERIFY(name->text().length() < elided.length());
        QCOMPARE(name->toolTip(), whole);
    }

    void hostStyle_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("host") << true << QColor("#28b4d7");
        QTest::newRow("participant") << false << QColor("#6f7475");
    }

    void hostStyle()
    {
        QFETCH(bool, host);
        QFETCH(QColor, colour);
        ParticipantsWidget tile;
        tile.setHostStyle(host);
        QLabel* name = layerLabel(tile, ParticipantsWidget::NickNameLayer);
        QLabel* tag = layerLabel(tile, ParticipantsWidget::HostTagLayer);
        // ensurePolished applies the style before the palettes are read. The name and the host tag
        // share the colour the host flag picks, and the tag is shown only for a host.
        name->ensurePolished();
        tag->ensurePolished();
        QCOMPARE(name->palette().color(QPalette::WindowText), colour);
        QCOMPARE(tag->palette().color(QPalette::WindowText), colour);
        QCOMPARE(!tag->isHidden(), host);
    }

    void smallerTileScalesItsLayers()
    {
        ParticipantsWidget tile;
        tile.setFixedSize(63, 81); // three quarters of the design size
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // Each part scales by three quarters from its design geometry: the picture goes from 84 to
        // 63, and the text frame from 84 by 24 at y 84 to 63 by 18 at y 63.
        QCOMPARE(layerLabel(tile, ParticipantsWidget::UserImageLayer)->geometry(),
                 QRect(0, 0, 63, 63));
        QCOMPARE(layerLabel(tile, ParticipantsWidget::MicStateLayer)->geometry(),
                 QRect(48, 48, 14, 14));
        QCOMPARE(tile.findChild<QWidget*>(QStringLiteral("textFrame"))->geometry(),
                 QRect(0, 63, 63, 18));
        // The picture's round mask covers its centre but not the corner pixel.
        QVERIFY(
            layerLabel(tile, ParticipantsWidget::UserImageLayer)->mask().contains(QPoint(31, 31)));
        QVERIFY(
            !layerLabel(tile, ParticipantsWidget::UserImageLayer)->mask().contains(QPoint(1, 1)));
        // The program's style sheet gives the smaller tile's texts their smaller font.
        QCOMPARE(WidgetLook::of(&tile), QStringLiteral("small"));
        // Loads the program's style sheets from the resource folder. The scope guard clears the
        // application style sheet on every exit from the test, including a failed check, so later
        // tests start unstyled.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QCOMPARE(layerLabel(tile, ParticipantsWidget::NickNameLayer)->font().pixelSize(), 11);
    }

    void roundPictureOnTransparentCorners()
    {
        ParticipantsWidget tile;
        // With the voice level and host ring hidden, the red user image is the top layer at the
        // centre. The grabbed corner has alpha 0, so the tile paints nothing outside the round
        // picture.
        tile.setLayerPixmap(ParticipantsWidget::UserImageLayer, filled(Qt::red));
        tile.setLayerVisible(ParticipantsWidget::VoiceLevelLayer, false);
        tile.setLayerVisible(ParticipantsWidget::HostRingLayer, false);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        const QImage shown = tile.grab().toImage();
        QCOMPARE(shown.pixelColor(42, 42), QColor(Qt::red));
        QCOMPARE(qAlpha(shown.pixel(1, 1)), 0);
    }

    // A layer keeps the animation it was given and deletes it when replaced.
    void layerOwnsItsAnimation()
    {
        ParticipantsWidget tile;
        const QString gif = QStringLiteral(":/image/image/meetingShare/share_speech_naomal.gif");
        // A QPointer turns null when its QMovie is deleted, which is how the test sees the layer
        // delete a replaced animation.
        QPointer<QMovie> first = new QMovie(gif);
        tile.setLayerMovie(ParticipantsWidget::VoiceLevelLayer, first);
        QLabel* level = layerLabel(tile, ParticipantsWidget::VoiceLevelLayer);
        // Setting a movie also starts it, and stopLayerMovie and startLayerMovie drive that same
        // QMovie.
        QCOMPARE(level->movie(), first.data());
        QCOMPARE(first->state(), QMovie::Running);
        tile.stopLayerMovie(ParticipantsWidget::VoiceLevelLayer);
        QCOMPARE(first->state(), QMovie::NotRunning);
        tile.startLayerMovie(ParticipantsWidget::VoiceLevelLayer);
        QCOMPARE(first->state(), QMovie::Running);

        // Handing in the movie the layer already holds leaves it alive.
        tile.setLayerMovie(ParticipantsWidget::VoiceLevelLayer, first);
        QVERIFY(first);
        QPointer<QMovie> second = new QMovie(gif);
        tile.setLayerMovie(ParticipantsWidget::VoiceLevelLayer, second);
        QVERIFY(!first);
        QCOMPARE(level->movie(), second.data());
        // Replacing the movie with a pixmap also deletes the movie.
        tile.setLayerPixmap(ParticipantsWidget::VoiceLevelLayer, filled(Qt::blue));
        QVERIFY(!second);
        QVERIFY(!level->pixmap(Qt::ReturnByValue).isNull());
    }

    void dataByKey()
    {
        ParticipantsWidget tile;
        // A key never set gives an invalid QVariant. TerminalIdKey is then read back by its raw
        // role value, Qt::UserRole + 1000.
        QVERIFY(!tile.data(ParticipantsWidget::TerminalIdKey).isValid());
        tile.setData(ParticipantsWidget::TerminalIdKey, 17);
        QCOMPARE(tile.data(Qt::UserRole + 1000).toInt(), 17);
    }
};

QTEST_MAIN(tst_ParticipantsWidget)
#include "tst_ParticipantsWidget.moc"
