#include "EventQueue.h"

#include "EngineLog.h"
#include "tsk_list.h"
#include "tsk_mutex.h"

#include <vector>

namespace {

class QueueLock
{
public:
    explicit QueueLock(tsk_mutex_handle_t* mutex)
        : m_mutex(mutex)
    {
        tsk_mutex_lock(m_mutex);
    }
    ~QueueLock() { tsk_mutex_unlock(m_mutex); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    tsk_mutex_handle_t* m_mutex;
};

} // namespace

EventQueue::EventQueue(const char* name, BulkTest isBulk, int capacity, int bulkCapacity)
    : m_list(tsk_list_create())
    , m_mutex(tsk_mutex_create())
    , m_name(name)
    , m_isBulk(isBulk)
    , m_capacity(capacity)
    , m_bulkCapacity(bulkCapacity)
{
}

EventQueue::~EventQueue()
{
    tsk_list_destroy(&m_list, freeRecord);
    tsk_mutex_destroy(&m_mutex);
}

void EventQueue::freeRecord(void* data)
{
    delete static_cast<EngineEvent*>(data);
}

bool EventQueue::isBulk(const EngineEvent& event) const
{
    return m_isBulk != nullptr && m_isBulk(event.id);
}

int EventQueue::push(std::unique_ptr<EngineEvent> event)
{
    if (!event)
        return -1;
    const bool bulk = isBulk(*event);
    long long endedRun = 0;
    int held = 0;
    {
        QueueLock lock(m_mutex);
        held = static_cast<int>(tsk_list_count(m_list));
        const bool full = held >= m_capacity || (bulk && m_bulkCount >= m_bulkCapacity);
        if (full) {
            ++m_droppedTotal;
            if (m_droppedRun++ > 0)
                return -1;
        } else {
            if (m_list == nullptr || tsk_list_push_back_data(m_list, event.get()) != 0)
                return -1; // the record is freed on return
            event.release();
            if (bulk)
                ++m_bulkCount;
            endedRun = m_droppedRun;
            m_droppedRun = 0;
        }
    }
    // Logged outside the queue's mutex, once per run of drops.
    if (endedRun > 0) {
        VOK_ERROR("%s queue took records again; %lld were dropped.", m_name, endedRun);
        return 0;
    }
    if (event) {
        VOK_ERROR("%s queue is full (%d records, event id %d): records are dropped.", m_name, held,
                  event->id);
        return -1;
    }
    return 0;
}

int EventQueue::process(const Handler& handler, int maxRecords)
{
    std::vector<std::unique_ptr<EngineEvent>> taken;
    {
        QueueLock lock(m_mutex);
        while (static_cast<int>(taken.size()) < maxRecords) {
            std::unique_ptr<EngineEvent> event(
                static_cast<EngineEvent*>(tsk_list_pop_front_data(m_list)));
            if (!event)
                break;
            if (isBulk(*event))
                --m_bulkCount;
            taken.push_back(std::move(event));
        }
    }
    for (std::unique_ptr<EngineEvent>& event : taken) {
        handler(*event);
        event.reset();
    }
    return static_cast<int>(taken.size());
}

bool EventQueue::isEmpty() const
{
    QueueLock lock(m_mutex);
    return m_list == nullptr || tsk_list_front_data(m_list) == nullptr;
}

int EventQueue::count() const
{
    QueueLock lock(m_mutex);
    return static_cast<int>(tsk_list_count(m_list));
}

long long EventQueue::droppedCount() const
{
    QueueLock lock(m_mutex);
    return m_droppedTotal;
}

void EventQueue::clear()
{
    QueueLock lock(m_mutex);
    tsk_list_clear(m_list, freeRecord);
    m_bulkCount = 0;
}
