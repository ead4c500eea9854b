/*
 * Checks the tsk_list queue and the tsk_memory string helpers: push_back and pop_front keep FIFO
 * order, null data is refused, clear and destroy pass each remaining item to the free function,
 * remove_data takes out only a matching item, the calls tolerate a null list, and strndup cuts and
 * terminates. countingFree counts how often a list frees an item, and init resets that count
 * before each test.
 */
#include "tsk_list.h"
#include "tsk_memory.h"

#include <QtTest>

namespace {
int g_freed = 0;
void countingFree(void* data)
{
    ++g_freed;
    // tsk_free takes the address of a pointer; here it is the local copy of data.
    tsk_free(&data);
}
} // namespace

class tst_tsk_list : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_freed = 0; }
    void keepsFifoOrder();
    void refusesNullData();
    void clearAndDestroyFreeEveryBlock();
    void removeDataTakesOutThatItemOnly_data();
    void removeDataTakesOutThatItemOnly();
    void nullListIsHarmless();
    void strndupCutsAndTerminates();
};

void tst_tsk_list::keepsFifoOrder()
{
    tsk_list_t* list = tsk_list_create();
    int a = 1, b = 2, c = 3;
    QCOMPARE(tsk_list_push_back_data(list, &a), 0);
    QCOMPARE(tsk_list_push_back_data(list, &b), 0);
    QCOMPARE(tsk_list_push_back_data(list, &c), 0);
    QCOMPARE(tsk_list_count(list), size_t(3));
    QCOMPARE(tsk_list_front_data(list), static_cast<void*>(&a));
    QCOMPARE(tsk_list_pop_front_data(list), static_cast<void*>(&a));
    QCOMPARE(tsk_list_pop_front_data(list), static_cast<void*>(&b));
    QCOMPARE(tsk_list_pop_front_data(list), static_cast<void*>(&c));
    // An empty list yields nullptr from pop and front instead of failing.
    QCOMPARE(tsk_list_pop_front_data(list), nullptr);
    QCOMPARE(tsk_list_front_data(list), nullptr);
    // destroy takes the list's address and sets the pointer to nullptr.
    tsk_list_destroy(&list, nullptr);
    QCOMPARE(list, nullptr);
}

void tst_tsk_list::refusesNullData()
{
    tsk_list_t* list = tsk_list_create();
    QCOMPARE(tsk_list_push_back_data(list, nullptr), -1);
    QCOMPARE(tsk_list_count(list), size_t(0));
    tsk_list_destroy(&list, nullptr);
}

void tst_tsk_list::clearAndDestroyFreeEveryBlock()
{
    tsk_list_t* list = tsk_list_create();
    for (int i = 0; i < 3; ++i)
        tsk_list_push_back_data(list, tsk_strdup("record"));
    // Three items cleared: the free function runs once for each, and the list stays usable.
    tsk_list_clear(list, countingFree);
    QCOMPARE(g_freed, 3);
    QCOMPARE(tsk_list_count(list), size_t(0));
    tsk_list_push_back_data(list, tsk_strdup("record"));
    tsk_list_push_back_data(list, tsk_strdup("record"));
    tsk_list_destroy(&list, countingFree);
    // Two more freed at destroy give 3 + 2 = 5.
    QCOMPARE(g_freed, 5);
}

void tst_tsk_list::removeDataTakesOutThatItemOnly_data()
{
    QTest::addColumn<int>("removed"); // index into the blocks 0 to 3; 4: one not in the list
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("left");

    QTest::newRow("the first") << 0 << 0 << QList<int>{1, 2, 3};
    QTest::newRow("one in the middle") << 2 << 0 << QList<int>{0, 1, 3};
    QTest::newRow("the last") << 3 << 0 << QList<int>{0, 1, 2};
    QTest::newRow("one not in the list") << 4 << -1 << QList<int>{0, 1, 2, 3};
}

void tst_tsk_list::removeDataTakesOutThatItemOnly()
{
    QFETCH(int, removed);
    // blocks[4] is never pushed, which gives the row for an item not in the list.
    int blocks[5] = {0, 1, 2, 3, 4};
    tsk_list_t* list = tsk_list_create();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tsk_list_push_back_data(list, &blocks[i]), 0);

    // QTEST compares with the row's result column: 0 when the item was removed, -1 when it was not
    // found.
    QTEST(tsk_list_remove_data(list, &blocks[removed]), "result");

    QList<int> left;
    // Null data is refused on push, so a null pop means the list is empty.
    while (void* data = tsk_list_pop_front_data(list))
        left << *static_cast<int*>(data);
    QTEST(left, "left");
    tsk_list_destroy(&list, nullptr);
}

void tst_tsk_list::nullListIsHarmless()
{
    // Each call on a null list fails or returns empty, and no free function runs.
    QCOMPARE(tsk_list_remove_data(nullptr, &g_freed), -1);
    QCOMPARE(tsk_list_push_back_data(nullptr, &g_freed), -1);
    QCOMPARE(tsk_list_pop_front_data(nullptr), nullptr);
    QCOMPARE(tsk_list_count(nullptr), size_t(0));
    tsk_list_clear(nullptr, countingFree);
    tsk_list_t* none = nullptr;
    tsk_list_destroy(&none, countingFree);
    // A null address for the list is accepted as well.
    tsk_list_destroy(nullptr, countingFree);
    QCOMPARE(g_freed, 0);
}

void tst_tsk_list::strndupCutsAndTerminates()
{
    char* cut = tsk_strndup("abcdef", 3);
    // Only the first 3 characters are copied, and the copy is terminated.
    QCOMPARE(cut, "abc");
    tsk_free(reinterpret_cast<void**>(&cut));
    QCOMPARE(cut, nullptr);
    // A limit past the string's end copies only up to its terminator.
    char* whole = tsk_strndup("ab", 10);
    QCOMPARE(whole, "ab");
    tsk_free(reinterpret_cast<void**>(&whole));
    QCOMPARE(tsk_strdup(nullptr), nullptr);
}

QTEST_GUILESS_MAIN(tst_tsk_list)
#include "tst_tsk_list.moc"
