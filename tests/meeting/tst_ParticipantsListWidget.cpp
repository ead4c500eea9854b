/*
 * Checks the paged grid of participant tiles. setTerminalCount sets the page count and puts the
 * grid on a page; the left and right arrows and up to four page markers then show where the
 * current page lies, and signal_currentPageChanged reports each move. Tiles are addressed by slot
 * index for names, microphone and speak level pictures, host and projector marks and slot data,
 * while tile, projector and invite clicks come back as signals that setInteractive(false)
 * silences. The helpers reduce arrows and markers to short strings, so each data row can state the
 * whole look, and the last test checks the geometry as the widget is resized.
 */
#include "projecting/ParticipantsListWidget.h"
#include "look/WidgetLook.h"

#include "VokReadQssFile.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

using Layer = ParticipantsWidget::FeatureLayer;

// The four page markers in the order markers() reads them, so each character of its result stands
// for one position in the marker window.
const char* const kMarkers[] = {"pageFirst", "pageSecond", "pageThird", "pageFourth"};

QToolButton* button(const ParticipantsListWidget& grid, const char* name)
{
    return grid.findChild<QToolButton*>(QLatin1String(name));
}

ParticipantsWidget* tile(const ParticipantsListWidget& grid, const char* name)
{
    return grid.findChild<ParticipantsWidget*>(QLatin1String(name));
}

QLabel* layerLabel(ParticipantsWidget* tile, Layer layer)
{
    return tile->findChild<QLabel*>(QLatin1String(QMetaEnum::fromType<Layer>().valueToKey(layer)));
}

// Compares as QImage, pixel by pixel, since the shown pixmap and the freshly loaded one are
// different objects.
bool samePicture(const QPixmap& shown, const QString& path)
{
    return shown.toImage() == QPixmap(path).toImage();
}

// The markers shown, and which of them carries the selected picture ("-" for none).
QString markers(const ParticipantsListWidget& grid)
{
    QString shown;
    for (const char* name : kMarkers) {
        QToolButton* marker = button(grid, name);
        if (marker->isHidden())
            continue;
        // A marker counts as selected when its icon, drawn at 28x6, gives the same image as
        // page_selected.png drawn at that size.
        const bool selected = marker->icon().pixmap(QSize(28, 6)).toImage()
                              == QIcon(QStringLiteral(":/image/image/page_selected.png"))
                                     .pixmap(QSize(28, 6))
                                     .toImage();
        shown += selected ? QLatin1Char('*') : QLatin1Char('o');
    }
    // Hidden markers are skipped, so "-" means that no marker is shown at all.
    return shown.isEmpty() ? QStringLiteral("-") : shown;
}

// The left arrow comes first, then the right, matching the two letters of the data column.
QString arrows(const ParticipantsListWidget& grid)
{
    QString state;
    for (const char* name : {"leftPage", "rightPage"}) {
        QToolButton* arrow = button(grid, name);
        state += arrow->isHidden()    ? QLatin1Char('h')
                 : arrow->isEnabled() ? QLatin1Char('e')
                                      : QLatin1Char('d');
    }
    return state;
}

} // namespace

class tst_ParticipantsListWidget : public QObject
{
    Q_OBJECT

private slots:
    // The rows here match ceil(terminals / 7): 7 terminals make 1 page, 8 make 2 and 35 make 5; a
    // single page hides both arrows and every marker, and on page 0 the left arrow is disabled,
    // not hidden.
    void pagesFollowTheTerminalCount_data()
    {
        QTest::addColumn<int>("terminals");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("arrows");  // left, right: h hidden, e enabled, d disabled
        QTest::addColumn<QString>("markers"); // o shown, * shown and selected, - none
        QTest::newRow("no terminal") << 0 << 0 << "hh"
                                     << "-";
        QTest::newRow("one page") << 7 << 1 << "hh"
                                  << "-";
        QTest::newRow("eight terminals") << 8 << 2 << "de"
                                         << "*o";
        QTest::newRow("three pages") << 21 << 3 << "de"
                                     << "*oo";
        QTest::newRow("five pages") << 35 << 5 << "de"
                                    << "*ooo";
    }

    void pagesFollowTheTerminalCount()
    {
        QFETCH(int, terminals);
        QFETCH(int, pages);
        ParticipantsListWidget grid;
        QSignalSpy changed(&grid, &ParticipantsListWidget::signal_currentPageChanged);
        grid.setTerminalCount(terminals, true);
        QCOMPARE(grid.pageCount(), pages);
        QCOMPARE(grid.currentPage(), 0);
        QCOMPARE(grid.firstIndexOfPage(), 0);
        QTEST(arrows(grid), "arrows");
        QTEST(markers(grid), "markers");
        // A new page count refreshes the page and reports it, even when it stays the same.
        QCOMPARE(changed.count(), 1);
    }

    // 35 terminals make 5 pages, one more than there are markers, so the marker window has to
    // shift.
    void markerWindowMovesWithThePage()
    {
        ParticipantsListWidget grid;
        grid.setTerminalCount(35, false);
        QSignalSpy changed(&grid, &ParticipantsListWidget::signal_currentPageChanged);

        // Page 4 is alone in its window of four, so no markers show; on the last page the right
        // arrow is disabled.
        grid.setCurrentPage(4, true);
        QCOMPARE(grid.currentPage(), 4);
        QCOMPARE(markers(grid), QStringLiteral("-")); // one page left in the window
        QCOMPARE(arrows(grid), QStringLiteral("ed"));

        grid.setCurrentPage(3, true);
        // Page 3 falls back into the first window, pages 0 to 3, with its last marker selected.
        QCOMPARE(markers(grid), QStringLiteral("ooo*"));
        QCOMPARE(arrows(grid), QStringLiteral("ee"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toInt(), 3);

        // Repeating page 3 reports nothing; with false the page still moves, here clamped from 99
        // to the last page, 4, but no signal is sent, so the count stays 2.
        grid.setCurrentPage(3, true);
        grid.setCurrentPage(99, false);
        QCOMPARE(grid.currentPage(), 4);
        QCOMPARE(changed.count(), 2);

        // Fewer pages take the page back within them, and a reset forgets everything.
        grid.setTerminalCount(14, false);
        // 14 terminals make 2 pages, so page 4 is clamped to page 1, the last one.
        QCOMPARE(grid.currentPage(), 1);
        QCOMPARE(markers(grid), QStringLiteral("o*"));
        grid.resetPaging();
        QCOMPARE(grid.pageCount(), -1);
        QCOMPARE(grid.currentPage(), -1);
    }

    // Each row starts on page "from", clicks one button and expects page "to"; markers count
    // within the window, so "pageThird" from page 0 goes to page 2, and from page 4 the first
    // marker is page 4 itself.
    void arrowsAndMarkersTurnThePage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<int>("to");
        QTest::newRow("right arrow") << 1 << "rightPage" << true << 2;
        QTest::newRow("left arrow") << 1 << "leftPage" << true << 0;
        QTest::newRow("third marker") << 0 << "pageThird" << true << 2;
        QTest::newRow("marker of a later window") << 4 << "pageFirst" << true << 4;
        QTest::newRow("not interactive") << 1 << "rightPage" << false << 1;
        QTest::newRow("marker, not interactive") << 0 << "pageFourth" << false << 0;
    }

    void arrowsAndMarkersTurnThePage()
    {
        QFETCH(int, from);
        QFETCH(QString, clicked);
        QFETCH(bool, interactive);
        ParticipantsListWidget grid;
        grid.setTerminalCount(35, false);
        // The page is moved with false and before the spy exists, so only the click can be
        // counted.
        grid.setCurrentPage(from, false);
        grid.setInteractive(interactive);
        QSignalSpy changed(&grid, &ParticipantsListWidget::signal_currentPageChanged);
        button(grid, clicked.toLatin1().constData())->click();
        QTEST(grid.currentPage(), "to");
        // A click that leaves the page where it was reports nothing.
        QCOMPARE(changed.count(), grid.currentPage() == from ? 0 : 1);
    }

    // Starts from an empty grid; slot indexes follow the tile names, so itemThird reports index 2.
    void clicksReportTheirTile()
    {
        ParticipantsListWidget grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy clicked(&grid, &ParticipantsListWidget::signal_participantClicked);
        QSignalSpy doubleClicked(&grid, &ParticipantsListWidget::signal_participantDoubleClicked);
        QSignalSpy invite(&grid, &ParticipantsListWidget::signal_inviteClick);
        QSignalSpy project(&grid, &ParticipantsListWidget::signal_project);

        QLabel* third = layerLabel(tile(grid, "itemThird"), ParticipantsWidget::BackgroundLayer);
        // A press alone is enough to report a click, carrying the tile's index and the layer that
        // was hit.
        QTest::mousePress(third, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toInt(), 2);
        QCOMPARE(clicked.first().at(1).value<Layer>(), ParticipantsWidget::BackgroundLayer);
        QTest::mouseDClick(third, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(doubleClicked.count(), 1);

        auto* inviteButton = tile(grid, "itemEighth")->findChild<QPushButton*>("userImage");
        inviteButton->click();
        // QTRY_COMPARE waits because the tile passes the button's click on queued, as noted below.
        QTRY_COMPARE(invite.count(), 1);
        QTest::mouseDClick(
            layerLabel(tile(grid, "itemEighth"), ParticipantsWidget::BackgroundLayer),
            Qt::LeftButton, {}, QPoint(40, 40));
        // The eighth tile, which holds the invite button, does not report double clicks, so the
        // count stays at 1.
        QCOMPARE(doubleClicked.count(), 1);

        auto* projector = grid.findChild<QLabel*>(QStringLiteral("projector"));
        QTest::mousePress(projector, Qt::LeftButton);
        QCOMPARE(project.count(), 1);
        // Project clicks are dropped while project is off; it is turned back on so that the
        // non-interactive check below tests setInteractive alone.
        grid.setProjectEnabled(false);
        QTest::mousePress(projector, Qt::LeftButton);
        QCOMPARE(project.count(), 1);
        grid.setProjectEnabled(true);

        grid.setInteractive(false);
        QTest::mousePress(third, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mousePress(projector, Qt::LeftButton);
        inviteButton->click();
        QCoreApplication::sendPostedEvents(); // the tile reports the button's click queued
        // With interactive off, tile, projector and invite clicks all leave their counts
        // unchanged.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(project.count(), 1);
        QCOMPARE(invite.count(), 1);
    }

    // A busy look replaces muted and on, but not no device; only a live microphone that is not
    // busy keeps the level layer, and its microphone layer is hidden.
    void microphoneLooks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("levelShown");
        QTest::addColumn<QString>("micPicture"); // empty: the layer is hidden
        QTest::newRow("no device") << 0 << false << false << "mike_unfind_icon.png";
        QTest::newRow("no device, busy") << 0 << true << false << "mike_unfind_icon.png";
        QTest::newRow("muted") << 1 << false << false << "mike_close_icon.png";
        QTest::newRow("muted, busy") << 1 << true << false << "look_busy_icon.png";
        QTest::newRow("on") << 2 << false << true << "";
        QTest::newRow("on, busy") << 2 << true << false << "look_busy_icon.png";
    }

    void microphoneLooks()
    {
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(QString, micPicture);
        ParticipantsListWidget grid;
        ParticipantsWidget* second = tile(grid, "itemSecond");
        // A level is set before the state, so the test can see the state clearing it.
        grid.setSpeakLevel(1, 9000);
        grid.setMicState(1, VokPaas::eMicState(state), busy);
        QLabel* level = layerLabel(second, ParticipantsWidget::VoiceLevelLayer);
        QLabel* mic = layerLabel(second, ParticipantsWidget::MicStateLayer);
        QTEST(!level->isHidden(), "levelShown");
        if (!level->isHidden())
            QVERIFY(level->pixmap(Qt::ReturnByValue).isNull()); // cleared until the next level
        QCOMPARE(mic->isHidden(), micPicture.isEmpty());
        if (!micPicture.isEmpty())
            QVERIFY(samePicture(mic->pixmap(Qt::ReturnByValue),
                                QStringLiteral(":/image/image/") + micPicture));

        // State 3 is not handled and leaves the microphone layer as the previous call set it.
        grid.setMicState(1, VokPaas::eMicState(3), false);
        QCOMPARE(mic->isHidden(), micPicture.isEmpty());
    }

    // Zero and below show no picture; 1 to 2572 show the first step, 2573 the second, 9000 the
    // fourth, and 18000 or more the seventh, where the scale stops.
    void speakingLevelsPickTheirPicture_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("picture"); // empty: no picture
        QTest::newRow("silent") << 0 << "";
        QTest::newRow("below zero") << -40 << "";
        QTest::newRow("lowest") << 1 << "look_mike_01.png";
        QTest::newRow("first step's top") << 2572 << "look_mike_01.png";
        QTest::newRow("second step") << 2573 << "look_mike_02.png";
        QTest::newRow("middle") << 9000 << "look_mike_04.png";
        QTest::newRow("loudest") << 18000 << "look_mike_07.png";
        QTest::newRow("beyond the scale") << 30000 << "look_mike_07.png";
    }

    void speakingLevelsPickTheirPicture()
    {
        QFETCH(int, level);
        QFETCH(QString, picture);
        ParticipantsListWidget grid;
        // Slot 4 is the tile named itemFifth; the microphone is set on first so that the level
        // layer is in use.
        grid.setMicState(4, VokPaas::eMicState_UnMuted, false);
        grid.setSpeakLevel(4, level);
        const QPixmap shown = layerLabel(tile(grid, "itemFifth"),
                                         ParticipantsWidget::VoiceLevelLayer)
                                  ->pixmap(Qt::ReturnByValue);
        if (picture.isEmpty())
            QVERIFY(shown.isNull());
        else
            QVERIFY(samePicture(shown, QStringLiteral(":/image/image/") + picture));
    }

    // The host gets a tag text, a ring picture and a #28b4d7 name colour; removing the host
    // empties the tag, hides the ring and gives the tag the #6f7475 style.
    void hostAndProjectorMarksAndEmptySeats()
    {
        ParticipantsListWidget grid;
        ParticipantsWidget* first = tile(grid, "itemFirst");
        grid.setNickName(0, QStringLiteral("Ann"));
        grid.setSlotData(0, ParticipantsWidget::TerminalIdKey, 5);
        grid.setMaster(0, true);
        grid.setProjector(0, true);
        QCOMPARE(layerLabel(first, ParticipantsWidget::HostTagLayer)->text(),
                 QStringLiteral("(主持人)"));
        QVERIFY(!layerLabel(first, ParticipantsWidget::HostTagLayer)->isHidden());
        QVERIFY(samePicture(
            layerLabel(first, ParticipantsWidget::HostRingLayer)->pixmap(Qt::ReturnByValue),
            QStringLiteral(":/image/image/look_host_outer.png")));
        QCOMPARE(layerLabel(first, ParticipantsWidget::NickNameLayer)->styleSheet(),
                 QStringLiteral("ParticipantsWidget QLabel{\tcolor: #28b4d7; }"));
        QVERIFY(samePicture(
            layerLabel(first, ParticipantsWidget::ProjectingLayer)->pixmap(Qt::ReturnByValue),
            QStringLiteral(":/image/image/projecting.png")));

        grid.setMaster(0, false);
        QVERIFY(layerLabel(first, ParticipantsWidget::HostTagLayer)->text().isEmpty());
        QVERIFY(layerLabel(first, ParticipantsWidget::HostRingLayer)->isHidden());
        QCOMPARE(layerLabel(first, ParticipantsWidget::HostTagLayer)->styleSheet(),
                 QStringLiteral("ParticipantsWidget QLabel{\tcolor: #6f7475; }"));

        // clearSlot resets the terminal id to 0 and the nickname to an empty string, and hides
        // every layer but the background, so the empty seat stays visible.
        grid.clearSlot(0);
        QCOMPARE(grid.slotData(0, ParticipantsWidget::TerminalIdKey).toInt(), 0);
        QCOMPARE(grid.slotData(0, ParticipantsWidget::NickNameKey).toString(), QString());
        QVERIFY(!layerLabel(first, ParticipantsWidget::BackgroundLayer)->isHidden());
        for (Layer layer : {ParticipantsWidget::UserImageLayer, ParticipantsWidget::VoiceLevelLayer,
                            ParticipantsWidget::HostRingLayer, ParticipantsWidget::HostTagLayer,
                            ParticipantsWidget::MicStateLayer, ParticipantsWidget::ProjectingLayer,
                            ParticipantsWidget::NickNameLayer})
            QVERIFY(layerLabel(first, layer)->isHidden());

        // Slots outside the arc are ignored.
        grid.setNickName(8, QStringLiteral("nobody"));
        grid.clearSlot(-1);
        QVERIFY(!grid.slotData(8, ParticipantsWidget::TerminalIdKey).isValid());
        // Only seven slots take data, even though an eighth tile exists for the invite button;
        // slot 8 and slot -1 change nothing.
        QCOMPARE(grid.tileCount(), 7);
    }

    // Geometry scales with the widget's size: at 500x327 the eighth tile is 42x108 at (421, 97),
    // and at 1000x218 the first tile is 84x72.
    void designScalesWithTheSize()
    {
        ParticipantsListWidget grid;
        grid.show();
        grid.resize(500, 327);
        QCOMPARE(tile(grid, "itemEighth")->size(), QSize(42, 108));
        QCOMPARE(tile(grid, "itemEighth")->pos(), QPoint(421, 97));
        QCOMPARE(button(grid, "rightPage")->iconSize(), QSize(14, 28));
        // At this size the grid carries no WidgetLook name.
        QCOMPARE(WidgetLook::of(&grid), QString());
        // The lumadock style sheet is applied so the speaker's font size comes from it; the guard
        // clears it on every exit, including a failed QCOMPARE returning early, so later tests
        // start with no style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QLabel* speaker = grid.findChild<QLabel*>(QStringLiteral("speaker"));
        QCOMPARE(speaker->font().pixelSize(), 12);

        grid.resize(1000, 218);
        QCOMPARE(tile(grid, "itemFirst")->size(), QSize(84, 72));
        QCOMPARE(grid.findChild<QFrame*>(QStringLiteral("frame_2"))->pos(), QPoint(561, 200));
        // Below the design height the speaker's text takes the smaller font.
        QCOMPARE(WidgetLook::of(&grid), QStringLiteral("small"));
        QCOMPARE(speaker->font().pixelSize(), 11);
    }
};

QTEST_MAIN(tst_ParticipantsListWidget)
#include "tst_ParticipantsListWidget.moc"
