#include "StandInState.h"

#include <utility>

// Never destroyed: a client may still be stopped from other code's exit teardown, after
// this library's static destructors would have run.
StandInState& StandInState::instance()
{
    static StandInState* const state = new StandInState;
    return *state;
}

StandInState::Script StandInState::receive(CallServerHarness::Request request)
{
    const auto op = request.op;
    journal.push_back(std::move(request));
    if (observer)
        observer(journal.back());
    journalGrew.notify_all();
    const auto found = scripts.find(op);
    return found == scripts.end() ? Script{} : found->second;
}

void StandInState::clear()
{
    scripts.clear();
    journal.clear();
    observer = nullptr;
    model = ConferenceModel{};
    chairDecision = CallServerHarness::ChairDecision::Agree;
}
