/*
 * Checks which drawing path WindowsVideoRenderer picks in Init for a fixed OS version. Every trace
 * line is collected into a list under a mutex, and each row expects exactly one "::Init" line that
 * names the chosen path. NT with major 6 or 10 picks Direct3D9. NT 5, or any platform that is not
 * NT, picks DrawDib. When both version queries fail it picks Direct3D9. A renderer that has not
 * been set up reports no stream and no full screen, and cannot start without a window size.
 */
#include "FixedOsVersion.h"
#include "RenderSurface.h"
#include "Trace.h"
#include "TraceLog.h"
#include "WindowsVideoRenderer.h"

#include <QtTest>

#include <mutex>

class tst_WindowsVideoRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choice_data();
    void choice();
    void noRendererBeforeInit();

private:
    // The trace callback and the test body both touch m_traces, so each takes this lock first.
    std::mutex m_mutex;
    QStringList m_traces;
};

void tst_WindowsVideoRenderer::initTestCase()
{
    // kTraceAll sends every trace line to the callback, so the Init line of the chosen path is
    // always caught.
    TraceLog::Create(kTraceAll, [this](const char* line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_traces.append(QString::fromUtf8(line));
    });
}

void tst_WindowsVideoRenderer::choice_data()
{
    QTest::addColumn<bool>("extendedOk");
    QTest::addColumn<bool>("basicOk");
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<QString>("chosen");
    const int nt = OsVersion::kPlatformNt;
    QTest::newRow("NT 6.1") << true << true << nt << 6 << "VideoRenderDirect3D9::Init";
    // The basic query fails here, but the extended one alone is enough to pick Direct3D9 on NT 10.
    QTest::newRow("NT 10") << true << false << nt << 10 << "VideoRenderDirect3D9::Init";
    QTest::newRow("NT 5.1") << true << true << nt << 5 << "VideoRenderDrawDib::Init";
    QTest::newRow("basic query only, NT 5")
        << false << true << nt << 5 << "VideoRenderDrawDib::Init";
    QTest::newRow("not NT") << true << true << 1 << 6 << "VideoRenderDrawDib::Init";
    // Both queries fail, and the row expects Direct3D9 even though major is 5. The major in this
    // row is therefore not what decides.
    QTest::newRow("no version at all") << false << false << nt << 5 << "VideoRenderDirect3D9::Init";
}

void tst_WindowsVideoRenderer::choice()
{
    QFETCH(bool, extendedOk);
    QFETCH(bool, basicOk);
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(QString, chosen);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared for each row, so the counts below see only this row's Init.
        m_traces.clear();
    }
    const FixedOsVersion version(extendedOk, basicOk, {platform, major, 0});
    RenderSurface surface;
    // A 64 by 48 client area. Without one, Init returns -1, as noRendererBeforeInit shows.
    surface.setClientGeometry(QRect(0, 0, 64, 48));
    WindowsVideoRenderer renderer(1, &surface, false, version);
    QCOMPARE(renderer.Init(), 0);
    QCOMPARE(renderer.RenderType(), 1);
    QCOMPARE(renderer.PreferredVideoType(), 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Exactly one Init line means a single path was chosen and started.
    QCOMPARE(m_traces.filter("::Init").size(), 1);
    QCOMPARE(m_traces.filter(chosen).size(), 1);
}

void tst_WindowsVideoRenderer::noRendererBeforeInit()
{
    RenderSurface surface;
    WindowsVideoRenderer renderer(1, &surface, false, OsVersionQuery::current());
    QVERIFY(!renderer.AddIncomingRenderStream(1, 0, 0, 0, 1, 1));
    // The outputs start at non-zero values. This shows the failing call still writes zOrder, to 0.
    uint32_t zOrder = 7;
    float left = 1, top = 1, right = 1, bottom = 1;
    QCOMPARE(renderer.GetIncomingRenderStreamProperties(1, zOrder, left, top, right, bottom), -1);
    QCOMPARE(zOrder, 0u);
    QVERIFY(!renderer.IsFullScreen());
    // A window without a size cannot take a device.
    QCOMPARE(renderer.Init(), -1);
}

QTEST_GUILESS_MAIN(tst_WindowsVideoRenderer)
#include "tst_WindowsVideoRenderer.moc"
