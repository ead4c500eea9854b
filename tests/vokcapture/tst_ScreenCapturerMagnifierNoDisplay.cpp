/*
 * Checks that ScreenCapturerMagnifier, when no X server can be reached, fails Start, writes the
 * failure to the log without calling its failure hook, and answers each Capture with a fallback on
 * the callback instead of a picture. init and cleanup save and restore DISPLAY around every test,
 * so the rows that unset it cannot leak into later tests in the same process. The data-driven test
 * reaches the missing server three ways, and the last test captures with no callback at all.
 */
#include "LogCapture.h"
#include "RecordingCallback.h"
#include "ScreenCapturerMagnifier.h"

#include <QtTest>

// Without an X server the capturer fails to start, tells nobody but the log, and leaves
// every capture to the caller's own grab.
class tst_ScreenCapturerMagnifierNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startFailsAndEveryCaptureFallsBack_data();
    void startFailsAndEveryCaptureFallsBack();
    void captureBeforeStartDoesNothing();

private:
    QByteArray m_display;
    bool m_hadDisplay = false;
};

void tst_ScreenCapturerMagnifierNoDisplay::init()
{
    // Both are kept because an unset DISPLAY and an empty one differ, and cleanup must put back
    // whichever it found.
    m_hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    m_display = qgetenv("DISPLAY");
}

void tst_ScreenCapturerMagnifierNoDisplay::cleanup()
{
    if (m_hadDisplay)
        qputenv("DISPLAY", m_display);
    else
        qunsetenv("DISPLAY");
}

void tst_ScreenCapturerMagnifierNoDisplay::startFailsAndEveryCaptureFallsBack_data()
{
    QTest::addColumn<QByteArray>("displayName");
    QTest::addColumn<bool>("unsetDisplay");
    // Each row fails differently: no name with DISPLAY unset, a name the row calls invalid, and a
    // name where no server answers.
    QTest::newRow("DISPLAY unset") << QByteArray() << true;
    QTest::newRow("invalid display name") << QByteArray("no-such-display") << false;
    QTest::newRow("no server on the display") << QByteArray("/nonexistent/lumadock-x11:0") << false;
}

void tst_ScreenCapturerMagnifierNoDisplay::startFailsAndEveryCaptureFallsBack()
{
    QFETCH(QByteArray, displayName);
    QFETCH(bool, unsetDisplay);
    if (unsetDisplay)
        qunsetenv("DISPLAY");

    LogCapture log;
    QStringList shown;
    RecordingCallback callback;
    ScreenCapturerMagnifier capturer(displayName);
    capturer.setFailureHook([&shown](const QString& message) { shown.append(message); });
    // Exclusions are set through both setters before Start, so the failing start runs with windows
    // already excluded.
    capturer.appendExcludedWindow(42);
    capturer.SetExcludedWindow(43);

    QVERIFY(!capturer.Start(&callback));
    QVERIFY(log.contains(QStringLiteral("Failed to open X display")));
    // The failure hook stays uncalled: the message reaches the log only.
    QVERIFY(shown.isEmpty());

    const QRect rect(0, 0, 1920, 1080);
    capturer.Capture(rect);
    capturer.Capture(rect);
    // Each Capture adds one fallback carrying its exact rect; captures stays 0 because no frame
    // was read.
    QCOMPARE(callback.fallbacks, (QList<QRect>{rect, rect}));
    QCOMPARE(callback.captures, 0);

    // A later start tries again and fails the same way.
    QVERIFY(!capturer.Start(&callback));
    capturer.Capture(rect);
    // Three fallbacks, the two earlier ones plus this one: the failed restart leaves the
    // callback's record as it was.
    QCOMPARE(callback.fallbacks.size(), 3);
    QCOMPARE(callback.captures, 0);
}

void tst_ScreenCapturerMagnifierNoDisplay::captureBeforeStartDoesNothing()
{
    qunsetenv("DISPLAY");
    ScreenCapturerMagnifier capturer;
    // No callback yet: nobody to report to, and nothing may be touched.
    capturer.Capture(QRect(0, 0, 100, 100));
}

QTEST_GUILESS_MAIN(tst_ScreenCapturerMagnifierNoDisplay)
#include "tst_ScreenCapturerMagnifierNoDisplay.moc"
