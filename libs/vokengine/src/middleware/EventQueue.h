#pragma once

#include "vokengine_export.h"
#include "EngineEvent.h"

#include <functional>
#include <memory>

struct tsk_list_s;
struct tsk_mutex_s;

// A bounded FIFO of event records shared between the threads that queue events and the
// engine worker that handles them. The mutex is held only while pushing or popping.
//
// A queue holds at most its capacity of records, and at most its bulk capacity of the
// records its bulk test picks: kinds a peer can send by the thousand (marks, texts), which
// must not pile up ahead of the state changes behind them. A record past either bound is
// dropped; the first drop of a run is logged, and the run's count once records are taken
// again.
class VOKENGINE_AUTOTEST_EXPORT EventQueue
{
public:
    using Handler = std::function<void(EngineEvent&)>;
    using BulkTest = bool (*)(int32_t eventId);

    static constexpr int kDefaultCapacity = 4096;
    static constexpr int kDefaultBulkCapacity = 256;

    // name: the queue's name in the log.
    explicit EventQueue(const char* name = "event", BulkTest isBulk = nullptr,
                        int capacity = kDefaultCapacity, int bulkCapacity = kDefaultBulkCapacity);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends the record; a null record is ignored, one that cannot be queued (past a
    // bound, or no list) is freed. 0 when queued, -1 otherwise.
    int push(std::unique_ptr<EngineEvent> event);

    // Takes up to maxRecords records from the front at once, then hands each in turn to
    // handler outside the mutex and frees it. Returns how many were handled.
    int process(const Handler& handler, int maxRecords = 1);

    bool isEmpty() const;
    int count() const;
    // Records dropped since the queue was made.
    long long droppedCount() const;
    void clear();

private:
    static void freeRecord(void* data);
    bool isBulk(const EngineEvent& event) const;

    tsk_list_s* m_list;
    tsk_mutex_s* m_mutex;
    const char* m_name;
    BulkTest m_isBulk;
    int m_capacity;
    int m_bulkCapacity;
    // Guarded by m_mutex.
    int m_bulkCount = 0;
    long long m_droppedRun = 0;
    long long m_droppedTotal = 0;
};
