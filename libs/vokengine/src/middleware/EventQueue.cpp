#include "EventQueue.h"

#include "tsk_list.h"
#include "tsk_mutex.h"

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

EventQueue::EventQueue()
    : m_list(tsk_list_create())
    , m_mutex(tsk_mutex_create())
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

int EventQueue::push(std::unique_ptr<EngineEvent> event)
{
    if (!event)
        return -1;
    QueueLock lock(m_mutex);
    if (m_list == nullptr || tsk_list_push_back_data(m_list, event.get()) != 0)
        return -1; // the record is freed on return
    event.release();
    return 0;
}

bool EventQueue::process(const Handler& handler)
{
    std::unique_ptr<EngineEvent> event;
    {
        QueueLock lock(m_mutex);
        event.reset(static_cast<EngineEvent*>(tsk_list_pop_front_data(m_list)));
    }
    if (!event)
        return false;
    handler(*event);
    return true;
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

void EventQueue::clear()
{
    QueueLock lock(m_mutex);
    tsk_list_clear(m_list, freeRecord);
}
