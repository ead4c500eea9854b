/*
 * Bounded, thread-safe FIFO of EngineEvent records over a tinySAK list and mutex. push()
 * classifies each record to choose how much room it may use, and a record carrying a state key
 * replaces the queued record with the same key instead of adding one. process() and drop() take
 * records out under the mutex but handle or free them outside it. Per-id ledgers count queued
 * records and runs of drops, so each burst of drops is logged once when it starts and once when it
 * ends.
 */
#include "EventQueue.h"

#include "EngineLog.h"
#include "tsk_list.h"
#include "tsk_mutex.h"
#include "tsk_time.h"

#include <utility>
#include <vector>

namespace {

// Holds the tinySAK mutex for one scope, so every return path, early ones included, unlocks it.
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

EventQueue::EventQueue(const char* name, Classifier classify, StateOf stateOf, int capacity,
                       int bulkCapacity, int reserve)
    : m_list(tsk_list_create())
    , m_mutex(tsk_mutex_create())
    , m_name(name)
    , m_classify(classify)
    , m_stateOf(stateOf)
    , m_capacity(capacity)
    , m_bulkCapacity(bulkCapacity)
    , m_reserve(reserve)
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

EventQueue::Kind EventQueue::kindOf(int32_t eventId) const
{
    return m_classify != nullptr ? m_classify(eventId) : Kind::Ordinary;
}

// StateChange records may fill all m_capacity slots; others must leave m_reserve free, and
// Repeated ones also stop at m_bulkCapacity queued for their id. With capacity 100 and reserve 10,
// an ordinary record is refused at 90 held while a state change still fits at 99.
bool EventQueue::hasRoom(Kind kind, const Ledger& ledger, int held) const
{
    switch (kind) {
    case Kind::StateChange:
        return held < m_capacity;
    case Kind::Repeated:
        if (ledger.queued >= m_bulkCapacity)
            return false;
        break;
    case Kind::Ordinary:
        break;
    }
    return held < m_capacity - m_reserve;
}

// Returns and clears a burst's drop count once kBurstQuietMs have passed since its last drop, else
// 0; it runs before the room check, so the first drop after a quiet spell both ends the old burst
// and starts a new one.
long long EventQueue::endQuietBurst(Ledger& ledger, uint64_t nowMs)
{
    if (ledger.droppedRun == 0 || nowMs - ledger.lastDropMs < kBurstQuietMs)
        return 0;
    return std::exchange(ledger.droppedRun, 0);
}

// When m_stateOf reports a state, the key holds the state in the high 32 bits and the terminal in
// the low 32: state 2 and terminal 7 give 0x0000000200000007.
bool EventQueue::waitingKey(const EngineEvent& event, uint64_t* key) const
{
    StateKey state;
    if (m_stateOf == nullptr || !m_stateOf(event, &state))
        return false;
    *key = static_cast<uint64_t>(static_cast<uint32_t>(state.state)) << 32
           | static_cast<uint32_t>(state.terminal);
    return true;
}

// Unlinks the queued record for key from the map, the list and its ledger count, and hands its
// ownership to the caller.
std::unique_ptr<EngineEvent> EventQueue::takeWaiting(uint64_t key)
{
    const auto found = m_waiting.find(key);
    if (found == m_waiting.end())
        return nullptr;
    std::unique_ptr<EngineEvent> event(found->second);
    m_waiting.erase(found);
    tsk_list_remove_data(m_list, event.get());
    --m_ledgers[event->id].queued;
    return event;
}

// For a record already popped from the list: undoes its ledger count and its state-key entry.
void EventQueue::forget(const EngineEvent& event)
{
    --m_ledgers[event.id].queued;
    uint64_t key = 0;
    if (waitingKey(event, &key))
        m_waiting.erase(key);
}

// Returns 0 when the queue took the record and -1 when it was refused, dropped or could not be
// linked; ownership passes in either case.
int EventQueue::push(std::unique_ptr<EngineEvent> event)
{
    if (!event)
        return -1;
    const int32_t id = event->id;
    const Kind kind = kindOf(id);
    uint64_t key = 0;
    const bool carriesState = waitingKey(*event, &key);
    const uint64_t nowMs = tsk_time_now_ms();
    long long endedBurst = 0;
    bool burstStarted = false;
    int held = 0;
    std::unique_ptr<EngineEvent> replaced; // freed outside the mutex
    {
        QueueLock lock(m_mutex);
        if (m_list == nullptr)
            return -1; // the record is freed on return
        held = static_cast<int>(tsk_list_count(m_list));
        Ledger& ledger = m_ledgers[id];
        endedBurst = endQuietBurst(ledger, nowMs);
        // A record that replaces a queued one with the same key skips the room check, since the
        // count does not grow.
        const bool replacing = carriesState && m_waiting.count(key) != 0;
        if (!replacing && !hasRoom(kind, ledger, held)) {
            ++m_droppedTotal;
            burstStarted = ledger.droppedRun++ == 0;
            ledger.lastDropMs = nowMs;
        } else {
            // On failure the record is still owned by event and is freed on return.
            if (tsk_list_push_back_data(m_list, event.get()) != 0)
                return -1;
            // The new record goes to the back before the old one is removed, so a replaced state
            // moves to the end of the queue.
            if (replacing)
                replaced = takeWaiting(key);
            if (carriesState)
                m_waiting[key] = event.get();
            event.release();
            ++ledger.queued;
        }
    }
    // Logged outside the queue's mutex, once per burst of drops.
    if (endedBurst > 0)
        VOK_ERROR("%s queue: a burst of event id %d is over; %lld were dropped.", m_name, id,
                  endedBurst);
    if (burstStarted)
        VOK_ERROR("%s queue is full for event id %d (%d records): such records are dropped.",
                  m_name, id, held);
    // event still holds the record only when it was dropped for lack of room.
    return event ? -1 : 0;
}

int EventQueue::process(const Handler& handler, int maxRecords)
{
    std::vector<std::unique_ptr<EngineEvent>> taken;
    {
        QueueLock lock(m_mutex);
        // At most maxRecords leave per call; the handler runs after the lock is released, so it
        // may push into this same queue.
        while (static_cast<int>(taken.size()) < maxRecords) {
            std::unique_ptr<EngineEvent> event(
                static_cast<EngineEvent*>(tsk_list_pop_front_data(m_list)));
            if (!event)
                break;
            forget(*event);
            taken.push_back(std::move(event));
        }
    }
    for (std::unique_ptr<EngineEvent>& event : taken) {
        handler(*event);
        // Each record is freed right after its handler, before the next one runs.
        event.reset();
    }
    return static_cast<int>(taken.size());
}

int EventQueue::drop(const Filter& which)
{
    std::vector<std::unique_ptr<EngineEvent>> dropped; // freed outside the mutex
    QueueLock lock(m_mutex);
    if (m_list == nullptr)
        return 0;
    // Each record present at the start is popped exactly once; kept ones go back in their old
    // order, and one that cannot be pushed back is dropped as well.
    for (size_t left = tsk_list_count(m_list); left > 0; --left) {
        std::unique_ptr<EngineEvent> event(
            static_cast<EngineEvent*>(tsk_list_pop_front_data(m_list)));
        if (!which(*event) && tsk_list_push_back_data(m_list, event.get()) == 0) {
            event.release();
            continue;
        }
        forget(*event);
        dropped.push_back(std::move(event));
    }
    return static_cast<int>(dropped.size());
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
    // Drop totals and burst state survive; only the queued counts are reset.
    tsk_list_clear(m_list, freeRecord);
    m_waiting.clear();
    for (auto& entry : m_ledgers)
        entry.second.queued = 0;
}
