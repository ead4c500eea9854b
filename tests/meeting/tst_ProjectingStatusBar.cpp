/*
 * Checks ProjectingStatusBar, a 1000 by 50 bar of meeting buttons found by object name. They cover
 * the microphone state, settings and leaving, plus the host's mute-all and unmute-all. Tests build
 * a bar, call its setters or click a button, then read which buttons are shown and check their
 * texts, sizes, enabling and emitted signals. Host mode and the all-muted report together decide
 * the two host buttons, and setSelfMuteState picks one of three microphone buttons.
 */
#include "common/ProjectingStatusBar.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives null when no button has that name.
QAbstractButton* button(const ProjectingStatusBar& bar, const QString& name)
{
    return bar.findChild<QAbstractButton*>(name);
}

// Uses isHidden, so the answer holds even for a bar that is never shown.
bool shown(const ProjectingStatusBar& bar, const char* name)
{
    return !button(bar, QLatin1String(name))->isHidden();
}

// Allows up to 2 per colour channel, leaving room for rounding in the painted gradient; alpha is
// not compared.
bool near(const QColor& got, const QColor& want)
{
    return qAbs(got.red() - want.red()) <= 2 && qAbs(got.green() - want.green()) <= 2
           && qAbs(got.blue() - want.blue()) <= 2;
}

} // namespace

class tst_ProjectingStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void builtWithItsDesignedButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shown");
        // One row per button. Icon buttons have empty text, a tool tip and a 36 by 36 size; text
        // buttons have no tool tip and a 73 by 28 size. Only unmute-all starts hidden.
        QTest::newRow("no device") << "noAudioDevice"
                                   << ""
                                   << "音频输入设备不可用" << QSize(36, 36) << true;
        QTest::newRow("mute") << "selfMute"
                              << ""
                              << "静音" << QSize(36, 36) << true;
        QTest::newRow("unmute") << "selfUnMute"
                                << ""
                                << "解除静音" << QSize(36, 36) << true;
        QTest::newRow("setting") << "setting"
                                 << ""
                                 << "系统设置" << QSize(36, 36) << true;
        QTest::newRow("leave") << "leave"
                               << "离开"
                               << "" << QSize(73, 28) << true;
        QTest::newRow("mute all") << "allMute"
                                  << "全部静音"
                                  << "" << QSize(73, 28) << true;
        QTest::newRow("unmute all") << "allUnMute"
                                    << "解除全部静音"
                                    << "" << QSize(73, 28) << false;
    }

    void builtWithItsDesignedButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QSize, size);
        QFETCH(bool, shown);

        ProjectingStatusBar bar;
        QCOMPARE(bar.objectName(), QStringLiteral("ProjectingStatusBar"));
        QCOMPARE(bar.size(), QSize(1000, 50));
        QAbstractButton* b = button(bar, name);
        QVERIFY(b);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->toolTip(), toolTip);
        QCOMPARE(b->size(), size);
        QCOMPARE(!b->isHidden(), shown);
        // The participant count starts at 0.
        QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("totalLabel"))->text(),
                 QStringLiteral("参与人（0）"));
    }

    void buttonsEmitTheirSignals_data()
    {
        QTest::addColumn<QString>("name");
        // Signals are kept in SIGNAL() form, the string QSignalSpy's constructor takes. An empty
        // value means the click must fire none of them.
        QTest::addColumn<QByteArray>("signal"); // empty: none
        QTest::newRow("mute all") << "allMute" << QByteArray(SIGNAL(signal_allMuted()));
        QTest::newRow("unmute all") << "allUnMute" << QByteArray(SIGNAL(signal_allUnMuted()));
        QTest::newRow("mute") << "selfMute" << QByteArray(SIGNAL(signal_selfMuted()));
        QTest::newRow("unmute") << "selfUnMute" << QByteArray(SIGNAL(signal_selfUnMute()));
        QTest::newRow("setting") << "setting" << QByteArray(SIGNAL(signal_setting()));
        QTest::newRow("leave") << "leave" << QByteArray(SIGNAL(signal_leave()));
        QTest::newRow("no device emits nothing") << "noAudioDevice" << QByteArray();
    }

    void buttonsEmitTheirSignals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, signal);

        ProjectingStatusBar bar;
        const QList<QByteArray> all{SIGNAL(signal_allUnMuted()), SIGNAL(signal_allMuted()),
                                    SIGNAL(signal_selfMuted()),  SIGNAL(signal_selfUnMute()),
                                    SIGNAL(signal_setting()),    SIGNAL(signal_leave())};
        // One spy per signal, so a click must fire its own signal once and every other signal not
        // at all.
        QList<QSharedPointer<QSignalSpy>> spies;
        for (const QByteArray& each : all)
            spies << QSharedPointer<QSignalSpy>::create(&bar, each.constData());
        button(bar, name)->click();
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(spies.at(i)->count(), all.at(i) == signal ? 1 : 0);
    }

    void hostButtons_data()
    {
        // A hostMode of 1 or 0 calls setHostMode(true) or setHostMode(false). An allMuted of 1 or
        // 0 reports all muted or all unmuted through slot_setAllMikeSate.
        QTest::addColumn<int>("hostMode"); // -1: not set
        QTest::addColumn<int>("allMuted"); // -1: no report
        QTest::addColumn<bool>("muteAllShown");
        QTest::addColumn<bool>("unmuteAllShown");
        // Before any call, mute-all shows and unmute-all is hidden. A non-host sees neither,
        // whatever is reported. A host with no report sees both, and a report then keeps only the
        // button that changes the state, so "all muted" leaves unmute-all.
        QTest::newRow("built") << -1 << -1 << true << false;
        QTest::newRow("not host") << 0 << -1 << false << false;
        QTest::newRow("not host never sees them") << 0 << 1 << false << false;
        QTest::newRow("not host, unmuted") << 0 << 0 << false << false;
        QTest::newRow("host") << 1 << -1 << true << true;
        QTest::newRow("host, all muted") << 1 << 1 << false << true;
        QTest::newRow("host, all unmuted") << 1 << 0 << true << false;
    }

    void hostButtons()
    {
        QFETCH(int, hostMode);
        QFETCH(int, allMuted);
        QFETCH(bool, muteAllShown);
        QFETCH(bool, unmuteAllShown);

        ProjectingStatusBar bar;
        if (hostMode >= 0)
            bar.setHostMode(hostMode == 1);
        if (allMuted >= 0)
            bar.slot_setAllMikeSate(allMuted == 1);
        QCOMPARE(shown(bar, "allMute"), muteAllShown);
        QCOMPARE(shown(bar, "allUnMute"), unmuteAllShown);
    }

    void ownMicrophoneState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shownButtons");
        // State 0 shows only noAudioDevice, 1 only selfUnMute and 2 only selfMute.
        QTest::newRow("no device") << 0 << "noAudioDevice";
        QTest::newRow("muted") << 1 << "selfUnMute";
        QTest::newRow("on") << 2 << "selfMute";
        // Other values leave what state 1 showed.
        QTest::newRow("3 changes nothing") << 3 << "selfUnMute";
        QTest::newRow("-1 changes nothing") << -1 << "selfUnMute";
    }

    void ownMicrophoneState()
    {
        QFETCH(int, state);
        QFETCH(QString, shownButtons);
        ProjectingStatusBar bar;
        // Setting state 1 first lets the out-of-range rows show that an unknown state leaves the
        // last shown button in place.
        bar.setSelfMuteState(1);
        bar.setSelfMuteState(state);
        QStringList shownNow;
        // The loop's fixed order lets the joined list be compared with a single expected name.
        for (const char* name : {"noAudioDevice", "selfMute", "selfUnMute"}) {
            if (shown(bar, name))
                shownNow << QLatin1String(name);
        }
        QCOMPARE(shownNow.join(','), shownButtons);
    }

    void textsCountAndEnabling()
    {
        ProjectingStatusBar bar;
        // The count goes inside the label's full-width brackets.
        bar.setParticipantCount(12);
        QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("totalLabel"))->text(),
                 QStringLiteral("参与人（12）"));
        bar.setButtonText(ProjectingStatusBar::LeaveButton, QStringLiteral("结束"));
        QCOMPARE(button(bar, QStringLiteral("leave"))->text(), QStringLiteral("结束"));
        // Button flags combine with |, and each named button gets the tip; the leave button keeps
        // its empty one.
        bar.setButtonToolTip(ProjectingStatusBar::AllMuteButton
                                 | ProjectingStatusBar::AllUnMuteButton,
                             QStringLiteral("tip"));
        QCOMPARE(button(bar, QStringLiteral("allMute"))->toolTip(), QStringLiteral("tip"));
        QCOMPARE(button(bar, QStringLiteral("allUnMute"))->toolTip(), QStringLiteral("tip"));
        QCOMPARE(button(bar, QStringLiteral("leave"))->toolTip(), QString());
        // Each setter affects only its own button, so selfUnMute and allMute stay enabled.
        bar.setSelfMuteEnabled(false);
        bar.setAllUnMuteEnabled(false);
        QVERIFY(!button(bar, QStringLiteral("selfMute"))->isEnabled());
        QVERIFY(button(bar, QStringLiteral("selfUnMute"))->isEnabled());
        QVERIFY(!button(bar, QStringLiteral("allUnMute"))->isEnabled());
        QVERIFY(button(bar, QStringLiteral("allMute"))->isEnabled());
    }

    void hostButtonTextsKeepClearOfTheRoundedEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("mute all") << QStringLiteral("allMute");
        QTest::newRow("unmute all") << QStringLiteral("allUnMute");
        QTest::newRow("leave") << QStringLiteral("leave");
    }

    // Under the program's style sheet, a button's text leaves at least 3 pixels free at
    // either end, where the button's corners round off.
    void hostButtonTextsKeepClearOfTheRoundedEnds()
    {
        QFETCH(QString, name);
        // Reads the application style sheet from resources and applies it to the bar. Host mode
        // shows both host buttons, so each row has its button on display.
        QFile sheet(QStringLiteral(":/qss/lumadock/application.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        ProjectingStatusBar bar;
        bar.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        bar.setHostMode(true);
        QAbstractButton* shown = button(bar, name);
        QVERIFY(shown);
        shown->ensurePolished();
        const int textWidth = QFontMetrics(shown->font()).horizontalAdvance(shown->text());
        // The free width is halved with integer division. For a 73 wide button, text 66 or 67
        // pixels wide passes, while 68 leaves 5, halves to 2 and fails.
        QVERIFY2((shown->width() - textWidth) / 2 >= 3,
                 qPrintable(QStringLiteral("\"%1\" is %2 pixels wide in a button of %3")
                                .arg(shown->text())
                                .arg(textWidth)
                                .arg(shown->width())));
    }

    void paintsAWhiteToGreyGradient()
    {
        ProjectingStatusBar bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QImage shown = bar.grab().toImage();
        // The middle of the bar lies in its spacer, between the count and the host buttons.
        QVERIFY(near(shown.pixelColor(500, 0), QColor(255, 255, 255)));
        // The gradient runs top to bottom, from white at row 0 to (216, 224, 224) at row 49. Row
        // 25 should lie about half way: 255 − 39 × 25/49 ≈ 235 for red and 255 − 31 × 25/49 ≈ 239
        // for green and blue.
        QVERIFY(near(shown.pixelColor(500, 49), QColor(216, 224, 224)));
        QVERIFY(near(shown.pixelColor(500, 25), QColor(235, 239, 239)));
    }
};

QTEST_MAIN(tst_ProjectingStatusBar)
#include "tst_ProjectingStatusBar.moc"
