/*
 * Checks the strip of participant rows: setRowCount fills a QListWidget with one
 * ParticipantsWidget tile per item in RowForm, and the per-row setters for name, microphone, speak
 * level, speaking animation, host and projector tags and row data reach a tile through its row
 * number. Tiles are read back through their layer labels, found by the FeatureLayer key used as
 * object name, and a shown picture is recognised by comparing its image with the resource file.
 * The click test shows the strip and waits for it to be exposed, so the mouse event is hit-tested
 * like a real one, then reads the terminal id and layer from signal_speakingChanged.
 */
#include "common/ParticipantsLineWidget.h"
#include "look/WidgetLook.h"

#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Layer = ParticipantsWidget::FeatureLayer;

// Looks the label up by its object name, which is the key of the layer's enum value, such as
// "MicStateLayer"; gives null when the tile has no such child.
QLabel* layerLabel(ParticipantsWidget* tile, Layer layer)
{
    return tile->findChild<QLabel*>(QLatin1String(QMetaEnum::fromType<Layer>().valueToKey(layer)));
}

// Answers "hidden", the file name of the first of four pictures whose image equals the label's, or
// "shown" for any other picture; pictures are compared as QImage, pixel by pixel.
QString shownPicture(ParticipantsWidget* tile, Layer layer)
{
    QLabel* label = layerLabel(tile, layer);
    if (label->isHidden())
        return QStringLiteral("hidden");
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    for (const char* name : {"share_unfindmike_normal.png", "share_attendee_remove_normal.png",
                             "share_busy_hover.png", "share_attendee_mute_normal.png"}) {
        if (shown
            == QPixmap(QStringLiteral(":/image/image/meetingShare/") + QLatin1String(name))
                   .toImage())
            return QLatin1String(name);
    }
    return QStringLiteral("shown");
}

// The list is found by its object name, so every count check here depends on that name.
QListWidget* list(const ParticipantsLineWidget& strip)
{
    return strip.findChild<QListWidget*>(QStringLiteral("ParticipantsLinelistWidget"));
}

} // namespace

class tst_ParticipantsLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreRebuiltInTheRowForm()
    {
        ParticipantsLineWidget strip;
        QCOMPARE(strip.objectName(), QStringLiteral("ParticipantsLineWidget"));
        strip.setRowCount(0);
        QCOMPARE(list(strip)->count(), 0);
        QCOMPARE(WidgetLook::of(&strip), QStringLiteral("styled"));

        strip.setRowCount(3);
        QCOMPARE(list(strip)->count(), 3);
        // Rows are rebuilt, not trimmed: after shrinking to 2 the old row-0 tile must be gone,
        // which this QPointer shows by turning null.
        QPointer<ParticipantsWidget> first = strip.rowTile(0);
        for (int row = 0; row < 3; ++row) {
            // Each item is 242x38 and holds a 222x38 tile in RowForm, and rowOf maps the item back
            // to its row.
            QCOMPARE(list(strip)->item(row)->sizeHint(), QSize(242, 38));
            QCOMPARE(strip.rowTile(row)->form(), int(ParticipantsWidget::RowForm));
            QCOMPARE(strip.rowTile(row)->size(), QSize(222, 38));
            QCOMPARE(strip.rowOf(list(strip)->item(row)), row);
        }

        strip.setRowCount(2);
        QCOMPARE(list(strip)->count(), 2);
        // QTRY_VERIFY keeps processing events until the check holds or times out, so the test
        // passes whether the old tile is deleted at once or later.
        QTRY_VERIFY(!first);
        QCOMPARE(list(strip)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(WidgetLook::of(&strip), QStringLiteral("styled"));
    }

    // Row numbers used before any row exists, past the count, or negative must be ignored by every
    // setter; the getters then answer null, an invalid QVariant and -1.
    void rowsBeyondTheListAreIgnored()
    {
        ParticipantsLineWidget strip;
        QVERIFY(!strip.rowTile(0));
        strip.setRowNickName(0, QStringLiteral("nobody"));
        strip.setRowCount(1);
        strip.setRowNickName(4, QStringLiteral("nobody"));
        strip.setMicState(-1, VokPaas::eMicState_Muted, false);
        strip.setRowSpeaking(1, 2);
        strip.setRowData(1, ParticipantsWidget::TerminalIdKey, 5);
        QVERIFY(!strip.rowTile(1));
        QVERIFY(!strip.rowData(1, ParticipantsWidget::TerminalIdKey).isValid());
        QCOMPARE(strip.rowOf(nullptr), -1);
    }

    void microphone_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("layers"); // voice level, mic state, status icon

        const QString hidden = QStringLiteral("hidden");
        QTest::newRow("no device")
            << 0 << false << QStringList{hidden, hidden, "share_unfindmike_normal.png"};
        QTest::newRow("no device, busy")
            << 0 << true << QStringList{hidden, hidden, "share_unfindmike_normal.png"};
        QTest::newRow("muted") << 1 << false
                               << QStringList{hidden, "share_attendee_remove_normal.png", hidden};
        QTest::newRow("muted, busy")
            << 1 << true << QStringList{hidden, hidden, "share_busy_hover.png"};
        QTest::newRow("on") << 2 << false
                            << QStringList{"share_attendee_mute_normal.png", hidden, hidden};
        QTest::newRow("on, busy") << 2 << true
                                  << QStringList{hidden, hidden, "share_busy_hover.png"};
        // Other states leave what "muted" showed.
        QTest::newRow("3 changes nothing")
            << 3 << false << QStringList{hidden, "share_attendee_remove_normal.png", hidden};
    }

    void microphone()
    {
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(QStringList, layers);

        ParticipantsLineWidget strip;
        strip.setRowCount(2);
        // Starting from muted means a state the widget does not handle leaves the muted pictures
        // in place, as the last data row expects; busy wins over muted and on, but not over no
        // device.
        strip.setMicState(1, VokPaas::eMicState_Muted, false);
        strip.setMicState(1, VokPaas::eMicState(state), busy);
        ParticipantsWidget* tile = strip.rowTile(1);
        QCOMPARE((QStringList{shownPicture(tile, ParticipantsWidget::VoiceLevelLayer),
                              shownPicture(tile, ParticipantsWidget::MicStateLayer),
                              shownPicture(tile, ParticipantsWidget::StatusIconLayer)}),
                 layers);
    }

    void speakLevelShowsTheShareBarPicture_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("picture");
        QTest::newRow("silent") << 0 << "00";
        QTest::newRow("low") << 4500 << "01";
        QTest::newRow("loud") << 18000 << "04";
    }

    void speakLevelShowsTheShareBarPicture()
    {
        QFETCH(int, level);
        QFETCH(QString, picture);
        ParticipantsLineWidget strip;
        strip.setRowCount(1);
        strip.setMicState(0, VokPaas::eMicState_UnMuted, false);
        strip.setRowSpeakLevel(0, level);
        // Row 3 does not exist in a one-row strip, so this call must leave row 0's picture as the
        // first call set it.
        strip.setRowSpeakLevel(3, level);
        QCOMPARE(layerLabel(strip.rowTile(0), ParticipantsWidget::VoiceLevelLayer)
                     ->pixmap(Qt::ReturnByValue)
                     .toImage(),
                 QPixmap(QStringLiteral(":/image/image/meetingShare/share_attendee_mute_%1.png")
                             .arg(picture))
                     .toImage());
    }

    // The tags are text labels and the host also gets a ring picture; setting both flags back to
    // false hides all three rather than blanking them.
    void hostAndProjectorTags()
    {
        ParticipantsLineWidget strip;
        strip.setRowCount(1);
        ParticipantsWidget* tile = strip.rowTile(0);
        strip.setRowMaster(0, true);
        strip.setRowProjector(0, true);
        QCOMPARE(layerLabel(tile, ParticipantsWidget::HostTagLayer)->text(),
                 QStringLiteral("(主持人)"));
        QCOMPARE(layerLabel(tile, ParticipantsWidget::ProjectorTagLayer)->text(),
                 QStringLiteral("(投影人)"));
        QCOMPARE(
            layerLabel(tile, ParticipantsWidget::HostRingLayer)
                ->pixmap(Qt::ReturnByValue)
                .toImage(),
            QPixmap(QStringLiteral(":/image/image/meetingShare/shaer_host_outer.png")).toImage());
        strip.setRowMaster(0, false);
        strip.setRowProjector(0, false);
        for (Layer layer : {ParticipantsWidget::HostRingLayer, ParticipantsWidget::HostTagLayer,
                            ParticipantsWidget::ProjectorTagLayer})
            QVERIFY(layerLabel(tile, layer)->isHidden());
        strip.setRowNickName(0, QStringLiteral("张三"));
        QCOMPARE(layerLabel(tile, ParticipantsWidget::NickNameLayer)->text(),
                 QStringLiteral("张三"));
    }

    // The speaking animation belongs to the row's label and is replaced, not piled up.
    void speakingAnimationIsOwnedByTheRow()
    {
        ParticipantsLineWidget strip;
        strip.setRowCount(1);
        ParticipantsWidget* tile = strip.rowTile(0);
        QLabel* level = layerLabel(tile, ParticipantsWidget::VoiceLevelLayer);
        strip.setRowSpeaking(0, 2);
        QPointer<QMovie> first = level->movie();
        QVERIFY(first);
        // The movie is a child of the level label, so it is destroyed with the row.
        QCOMPARE(first->parent(), level);
        QCOMPARE(first->state(), QMovie::Running);
        // Asking for the same state again still replaces the movie: the first one is deleted, as
        // its QPointer turns null, and exactly one QMovie child remains.
        strip.setRowSpeaking(0, 2);
        QVERIFY(!first);
        QPointer<QMovie> second = level->movie();
        QCOMPARE(level->findChildren<QMovie*>().size(), 1);
        // State 1 drops the animation and shows the still picture of a live microphone.
        strip.setRowSpeaking(0, 1);
        QVERIFY(!second);
        QCOMPARE(shownPicture(tile, ParticipantsWidget::VoiceLevelLayer),
                 QStringLiteral("share_attendee_mute_normal.png"));
        // State 0 hides the level and shows the no-device picture on the microphone layer.
        strip.setRowSpeaking(0, 0);
        QVERIFY(level->isHidden());
        QCOMPARE(shownPicture(tile, ParticipantsWidget::MicStateLayer),
                 QStringLiteral("share_unfindmike_normal.png"));
    }

    // Points are in the tile's own coordinates; the layer is given as the FeatureLayer's int value
    // and cast back when compared.
    void clickReportsTheRowsTerminal_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("point"); // in the row
        QTest::addColumn<int>("layer");
        QTest::newRow("first row's picture") << 0 << QPoint(35, 19) << 2;
        QTest::newRow("second row's microphone") << 1 << QPoint(208, 19) << 3;
        QTest::newRow("second row's name") << 1 << QPoint(64, 19) << 6;
    }

    void clickReportsTheRowsTerminal()
    {
        QFETCH(int, row);
        QFETCH(QPoint, point);
        QFETCH(int, layer);

        ParticipantsLineWidget strip;
        strip.setRowCount(2);
        // 242x200 gives both 38 px rows room on screen, so the clicked point lies on a visible
        // tile.
        strip.setStripSize(242, 200);
        for (int i = 0; i < 2; ++i) {
            strip.setRowMaster(i, false);
            strip.setRowProjector(i, false);
            strip.setRowNickName(i, QStringLiteral("张三"));
            strip.setMicState(i, VokPaas::eMicState_UnMuted, false);
            // Terminal ids 40 and 41 let the signal's first argument tell which row was hit.
            strip.setRowData(i, ParticipantsWidget::TerminalIdKey, 40 + i);
        }
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QSignalSpy speaking(&strip, &ParticipantsLineWidget::signal_speakingChanged);
        ParticipantsWidget* tile = strip.rowTile(row);
        // The click goes through the window handle at the point mapped into strip coordinates, so
        // Qt's own hit-testing picks the tile and its layer.
        QTest::mouseClick(strip.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tile->mapTo(&strip, point));
        QCOMPARE(speaking.count(), 1);
        QCOMPARE(speaking.first().at(0).toInt(), 40 + row);
        QCOMPARE(speaking.first().at(1).value<Layer>(), Layer(layer));
    }

    // clearRows keeps both items; row 1's Qt::UserRole becomes -1 and its name, level and image
    // layers are hidden.
    void clearRowsHidesTheRowsLayers()
    {
        ParticipantsLineWidget strip;
        strip.setRowCount(2);
        strip.setRowNickName(1, QStringLiteral("张三"));
        strip.setMicState(1, VokPaas::eMicState_UnMuted, false);
        strip.clearRows();
        QCOMPARE(list(strip)->item(1)->data(Qt::UserRole).toInt(), -1);
        for (Layer layer : {ParticipantsWidget::NickNameLayer, ParticipantsWidget::VoiceLevelLayer,
                            ParticipantsWidget::UserImageLayer})
            QVERIFY(layerLabel(strip.rowTile(1), layer)->isHidden());
    }
};

QTEST_MAIN(tst_ParticipantsLineWidget)
#include "tst_ParticipantsLineWidget.moc"
