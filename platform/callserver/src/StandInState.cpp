#include "StandInState.h"

#include <utility>

StandInState& StandInState::instance()
{
    static StandInState state;
    return state;
}

StandInState::Script StandInState::receive(CallServerHarness::Request request)
{
    const auto op = request.op;
    journal.push_back(std::move(request));
    journalGrew.notify_all();
    const auto found = scripts.find(op);
    return found == scripts.end() ? Script{} : found->second;
}

void StandInState::clear()
{
    scripts.clear();
    journal.clear();
    model = ConferenceModel{};
    chairDecision = CallServerHarness::ChairDecision::Agree;
}
