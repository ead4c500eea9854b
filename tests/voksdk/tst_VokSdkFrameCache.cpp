// The remote-frame cache: copies, buffer reuse, odd sizes and frames it must not keep.
#include "VokSdkFrameCache.h"

#include <QtTest>

#include <mutex>
#include <vector>

namespace {

struct Planes
{
    std::vector<unsigned char> y, u, v;
};

// Planes of exactly the I420 sizes, so a read past them shows under the address sanitizer.
Planes planes(int width, int height, unsigned char seed)
{
    const size_t luma = size_t(width) * size_t(height);
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    return {std::vector<unsigned char>(luma, seed), std::vector<unsigned char>(chroma, seed + 1),
            std::vector<unsigned char>(chroma, seed + 2)};
}

class Sink : public Vok::VokSdk::CallBack
{
public:
    void onShareDataRecieved(int flag, unsigned char* y, unsigned char* u, unsigned char* v,
                             int width, int height) override
    {
        ++calls;
        lastFlag = flag;
        lastWidth = width;
        lastHeight = height;
        const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
        lastY = std::vector<unsigned char>(y, y + size_t(width) * size_t(height));
        lastU = std::vector<unsigned char>(u, u + chroma);
        lastV = std::vector<unsigned char>(v, v + chroma);
    }

    int calls = 0;
    int lastFlag = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    std::vector<unsigned char> lastY, lastU, lastV;
};

void deliver(Vok::VokSdkFrameCache& cache, const Planes& p, int width, int height)
{
    cache.deliver(p.y.data(), p.u.data(), p.v.data(), width, height);
}

} // namespace

class tst_VokSdkFrameCache : public QObject
{
    Q_OBJECT

private slots:
    void steadyStreamAllocatesNothing();
    void sizeChangeAllocatesOnlyForTheNewSize();
    void oddSizeCopiesRoundedUpChroma_data();
    void oddSizeCopiesRoundedUpChroma();
    void unusableFrameIsNotCached_data();
    void unusableFrameIsNotCached();
    void callBackReplacedOrRemoved();
};

void tst_VokSdkFrameCache::steadyStreamAllocatesNothing()
{
    Vok::VokSdkFrameCache cache;
    Sink sink;
    cache.setCallBack(&sink);
    for (int i = 0; i < Vok::VokSdkFrameCache::kCapacity; ++i)
        deliver(cache, planes(64, 36, 10), 64, 36);
    QCOMPARE(cache.size(), 6);
    const int filled = cache.allocationCount();
    QCOMPARE(filled, 6 * 3);

    // The seventh frame and every later one reuse the buffers of the frame that leaves.
    for (int i = 0; i < 50; ++i)
        deliver(cache, planes(64, 36, static_cast<unsigned char>(i)), 64, 36);
    QCOMPARE(cache.allocationCount(), filled);
    QCOMPARE(cache.size(), 6);
    QCOMPARE(sink.calls, 56);
    QCOMPARE(sink.lastFlag, 4);
    QCOMPARE(int(sink.lastY.front()), 49); // the newest frame, not a reused old one
    QCOMPARE(int(sink.lastV.back()), 51);
}

void tst_VokSdkFrameCache::sizeChangeAllocatesOnlyForTheNewSize()
{
    Vok::VokSdkFrameCache cache;
    for (int i = 0; i < 6; ++i)
        deliver(cache, planes(16, 16, 1), 16, 16);
    const int before = cache.allocationCount();
    deliver(cache, planes(32, 8, 1), 32, 8);
    QCOMPARE(cache.allocationCount(), before + 3);
    // The stream stays at the new size: once the cache holds only that size, no more.
    for (int i = 0; i < 5; ++i)
        deliver(cache, planes(32, 8, 1), 32, 8);
    const int settled = cache.allocationCount();
    for (int i = 0; i < 12; ++i)
        deliver(cache, planes(32, 8, 1), 32, 8);
    QCOMPARE(cache.allocationCount(), settled);
}

void tst_VokSdkFrameCache::oddSizeCopiesRoundedUpChroma_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("odd both") << 5 << 3;
    QTest::newRow("odd width") << 7 << 4;
    QTest::newRow("one pixel") << 1 << 1;
}

void tst_VokSdkFrameCache::oddSizeCopiesRoundedUpChroma()
{
    QFETCH(int, width);
    QFETCH(int, height);
    Vok::VokSdkFrameCache cache;
    Sink sink;
    cache.setCallBack(&sink);
    Planes p = planes(width, height, 0);
    p.u.back() = 0xAB; // the last chroma sample, lost when chroma is rounded down
    p.v.back() = 0xCD;
    deliver(cache, p, width, height);
    QCOMPARE(sink.calls, 1);
    QCOMPARE(sink.lastWidth, width);
    QCOMPARE(sink.lastHeight, height);
    QCOMPARE(sink.lastU, p.u);
    QCOMPARE(sink.lastV, p.v);
    QCOMPARE(sink.lastY, p.y);
}

void tst_VokSdkFrameCache::unusableFrameIsNotCached_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("nullPlane");
    QTest::newRow("width 0") << 0 << 4 << false;
    QTest::newRow("negative height") << 4 << -2 << false;
    QTest::newRow("no planes") << 4 << 4 << true;
}

void tst_VokSdkFrameCache::unusableFrameIsNotCached()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, nullPlane);
    Vok::VokSdkFrameCache cache;
    Sink sink;
    cache.setCallBack(&sink);
    const Planes good = planes(4, 4, 9);
    auto bad = [&] {
        cache.deliver(nullPlane ? nullptr : good.y.data(), good.u.data(), good.v.data(), width,
                      height);
    };

    // Before any frame: nothing to hand on, so the callback is not called at all.
    bad();
    QCOMPARE(cache.size(), 0);
    QCOMPARE(sink.calls, 0);

    // After a good frame the newest cached frame is handed on again, never an empty one.
    deliver(cache, good, 4, 4);
    bad();
    QCOMPARE(cache.size(), 1);
    QCOMPARE(sink.calls, 2);
    QCOMPARE(sink.lastWidth, 4);
    QCOMPARE(int(sink.lastY.front()), 9);
}

void tst_VokSdkFrameCache::callBackReplacedOrRemoved()
{
    Vok::VokSdkFrameCache cache;
    Sink first;
    Sink second;
    cache.setCallBack(&first);
    deliver(cache, planes(2, 2, 0), 2, 2);
    cache.setCallBack(&second);
    deliver(cache, planes(2, 2, 0), 2, 2);
    cache.setCallBack(nullptr);
    deliver(cache, planes(2, 2, 0), 2, 2);
    QCOMPARE(first.calls, 1);
    QCOMPARE(second.calls, 1);
    QCOMPARE(cache.size(), 3);
}

QTEST_GUILESS_MAIN(tst_VokSdkFrameCache)
#include "tst_VokSdkFrameCache.moc"
