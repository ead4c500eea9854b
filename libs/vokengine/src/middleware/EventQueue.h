#pragma once

#include "vokengine_export.h"
#include "EngineEvent.h"

#include <functional>
#include <memory>

struct tsk_list_s;
struct tsk_mutex_s;

// A FIFO of event records shared between the threads that queue events and the engine
// worker that handles them. The mutex is held only while pushing or popping.
class VOKENGINE_AUTOTEST_EXPORT EventQueue
{
public:
    using Handler = std::function<void(EngineEvent&)>;

    EventQueue();
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends the record; a null record is ignored, one that cannot be queued is freed.
    // 0 when queued, -1 otherwise.
    int push(std::unique_ptr<EngineEvent> event);

    // Pops the first record, hands it to handler outside the mutex, then frees it.
    // False when the queue was empty.
    bool process(const Handler& handler);

    bool isEmpty() const;
    int count() const;
    void clear();

private:
    static void freeRecord(void* data);

    tsk_list_s* m_list;
    tsk_mutex_s* m_mutex;
};
