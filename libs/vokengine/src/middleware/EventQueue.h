#pragma once

#include "vokengine_export.h"
#include "EngineEvent.h"

#include <functional>
#include <memory>
#include <unordered_map>

struct tsk_list_s;
struct tsk_mutex_s;

// A bounded FIFO of event records shared between the threads that queue events and the
// engine worker that handles them. The mutex is held only while pushing or popping.
//
// The queue's classifier sorts records into three kinds, and each has its own bound:
// - Repeated: what a peer can send by the thousand and a later record repeats or
//   supersedes (marks, texts, raised hands). At most the bulk capacity of each event id
//   waits, so a burst of one never crowds out another or what comes behind it.
// - Ordinary: everything else that is not a state change; together with the repeated
//   records at most the capacity less the reserve waits.
// - StateChange: what a peer or the program relies on (sharing, chair, terminals joining
//   and leaving, the conference's end, answers). Only these may use the reserve, so no
//   burst of the other kinds can keep one out; the capacity bounds them too.
// A record past its bound is dropped. Drops of one event id less than kBurstQuietMs apart
// make one burst: its first drop is logged, and its count once a record of that id comes
// after a quiet spell (engine clock).
//
// A record that only carries a state (StateOf gives its key: which state of which
// terminal) replaces the record of the same key still waiting: the older one is freed
// unhandled and the newer goes to the back, whatever the bounds. So at most one record of
// each key waits and a burst of one state never fills the queue: its last word gets in
// whenever its first did.
class VOKENGINE_AUTOTEST_EXPORT EventQueue
{
public:
    enum class Kind { Repeated, Ordinary, StateChange };

    // Which state (a number the StateOf function chooses) of which terminal.
    struct StateKey
    {
        int32_t state = 0;
        int32_t terminal = 0;
    };

    using Handler = std::function<void(EngineEvent&)>;
    using Filter = std::function<bool(const EngineEvent&)>;
    // Null: every record is ordinary.
    using Classifier = Kind (*)(int32_t eventId);
    // Sets *key and returns true for a record that only carries a state. Null: none does.
    using StateOf = bool (*)(const EngineEvent& event, StateKey* key);

    static constexpr int kDefaultCapacity = 4096;
    static constexpr int kDefaultReserve = 1024;
    static constexpr int kDefaultBulkCapacity = 256;
    static constexpr uint64_t kBurstQuietMs = 1000;

    // name: the queue's name in the log.
    explicit EventQueue(const char* name = "event", Classifier classify = nullptr,
                        StateOf stateOf = nullptr, int capacity = kDefaultCapacity,
                        int bulkCapacity = kDefaultBulkCapacity, int reserve = kDefaultReserve);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends the record (in place of the waiting record of its state, if any); a null
    // record is ignored, one that cannot be queued (past a bound, or no list) is freed.
    // 0 when queued, -1 otherwise.
    int push(std::unique_ptr<EngineEvent> event);

    // Takes up to maxRecords records from the front at once, then hands each in turn to
    // handler outside the mutex and frees it. Returns how many were handled.
    int process(const Handler& handler, int maxRecords = 1);

    // Frees, unhandled, the waiting records that which names; the others keep their order.
    // Returns how many went.
    int drop(const Filter& which);

    bool isEmpty() const;
    int count() const;
    // Records dropped since the queue was made.
    long long droppedCount() const;
    void clear();

private:
    // What the queue holds and has just dropped of one event id.
    struct Ledger
    {
        int queued = 0;
        long long droppedRun = 0; // in the burst going on
        uint64_t lastDropMs = 0;
    };

    static void freeRecord(void* data);
    Kind kindOf(int32_t eventId) const;
    // The queue's bound for a record of kind whose id has ledger, under the mutex.
    bool hasRoom(Kind kind, const Ledger& ledger, int held) const;
    // Ends ledger's burst when its last drop was a quiet spell before nowMs; returns the
    // ended burst's count (0: none ended).
    static long long endQuietBurst(Ledger& ledger, uint64_t nowMs);
    // The key of event's state in m_waiting; false when it carries more than a state.
    bool waitingKey(const EngineEvent& event, uint64_t* key) const;
    // Takes a record out of the list's bookkeeping as it leaves the list, under the mutex.
    void forget(const EngineEvent& event);
    // Takes the record waiting under key out of the list, under the mutex; null: none.
    std::unique_ptr<EngineEvent> takeWaiting(uint64_t key);

    tsk_list_s* m_list;
    tsk_mutex_s* m_mutex;
    const char* m_name;
    Classifier m_classify;
    StateOf m_stateOf;
    int m_capacity;
    int m_bulkCapacity;
    int m_reserve;
    // Guarded by m_mutex.
    std::unordered_map<int32_t, Ledger> m_ledgers;
    // The record of each state key that waits in the list.
    std::unordered_map<uint64_t, EngineEvent*> m_waiting;
    long long m_droppedTotal = 0;
};
