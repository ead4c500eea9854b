/*
 * Starts eight threads that spin on a shared flag, then all call VokOptions::instance() at the
 * same moment and look up the "-login" option. After joining, every thread must have seen the same
 * pointer that a later instance() call returns, and every thread must have found id 1 for
 * "-login". QStandardPaths test mode is switched on before any thread runs.
 */
#include "VokOptions.h"

#include <QtTest>

#include <QStandardPaths>

#include <atomic>
#include <thread>
#include <vector>

// First use of the option table from many threads at once: one table, fully loaded.
class tst_VokOptionsInstance : public QObject
{
    Q_OBJECT

private slots:
    void firstUseFromManyThreadsGivesOneLoadedTable();
};

void tst_VokOptionsInstance::firstUseFromManyThreadsGivesOneLoadedTable()
{
    QStandardPaths::setTestModeEnabled(true);
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    // Each thread writes only its own slot, so no lock is needed. A thread whose lookup fails
    // leaves -1 in ids, which the check against 1 then reports.
    std::vector<VokOptions*> seen(kThreads, nullptr);
    std::vector<int> ids(kThreads, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // The busy wait holds every thread back until go is set, so their first calls to
            // instance() race instead of running one after another.
            while (!go.load())
                std::this_thread::yield();
            seen[i] = VokOptions::instance();
            VokOption found;
            if (seen[i]->option(QStringLiteral("-login"), found))
                ids[i] = found.id();
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < kThreads; ++i) {
        QCOMPARE(seen[i], VokOptions::instance());
        QCOMPARE(ids[i], 1);
    }
}

QTEST_GUILESS_MAIN(tst_VokOptionsInstance)
#include "tst_VokOptionsInstance.moc"
