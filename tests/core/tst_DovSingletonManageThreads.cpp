// Concurrent first calls of DovSingletonManage::instance() make one manager. Its own
// program: the manager may be made on any of the racing threads.
#include "app/DovSingletonManage.h"
#include "system/InMemorySecretStore.h"

#include <QtTest>

#include <atomic>
#include <thread>

class tst_DovSingletonManageThreads : public QObject
{
    Q_OBJECT

private slots:
    void concurrentFirstCallsMakeOneManager()
    {
        static InMemorySecretStore secrets;
        DovSingletonManage::setSecretStore(&secrets);
        std::atomic<bool> go{false};
        DovSingletonManage* seen[4] = {};
        std::vector<std::thread> threads;
        for (auto& slot : seen) {
            threads.emplace_back([&go, &slot] {
                while (!go)
                    std::this_thread::yield();
                slot = DovSingletonManage::instance();
            });
        }
        go = true;
        for (auto& thread : threads)
            thread.join();
        QVERIFY(seen[0]);
        for (DovSingletonManage* manage : seen)
            QCOMPARE(manage, seen[0]);
        QCOMPARE(DovSingletonManage::instance(), seen[0]);
    }
};

QTEST_MAIN(tst_DovSingletonManageThreads)
#include "tst_DovSingletonManageThreads.moc"
