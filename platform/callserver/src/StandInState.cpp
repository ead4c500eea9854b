#include "StandInState.h"

#include <fstream>
#include <utility>

namespace {

// The operation's name, the conference id and the integer arguments; texts stay out.
void writeLine(const std::string& path, const CallServerHarness::Request& request)
{
    std::ofstream file(path, std::ios::app);
    file << CallServerHarness::opName(request.op) << ' ' << request.confId;
    for (long long value : request.ints)
        file << ' ' << value;
    file << '\n';
}

} // namespace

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
    if (!journalPath.empty())
        writeLine(journalPath, request);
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
    journalPath.clear();
}
