/*
 * Implements each static harness function by forwarding to the MediaCore singleton, so the test
 * side and the exported C functions read and change one record under one lock and share one task
 * thread; the harness keeps no state of its own.
 */
#include "MedaloHarness.h"

#include "MediaCore.h"

void MedaloHarness::reset()
{
    MediaCore::instance().reset();
}

void MedaloHarness::observeChanges(ChangeObserver observer)
{
    MediaCore::instance().observe(std::move(observer));
}

void MedaloHarness::setDevices(const std::vector<std::string>& capture,
                               const std::vector<std::string>& output,
                               const std::vector<std::string>& video)
{
    MediaCore::instance().setDevices(capture, output, video);
}

void MedaloHarness::setLocalP2pAddress(const MediaP2pAddress& address)
{
    MediaCore::instance().setLocalP2pAddress(address);
}

void MedaloHarness::setMicLevel(int level)
{
    // Like SetSpeakerLevel, the level is written through update with false; TestMicStart reads it
    // when a test starts.
    MediaCore::instance().update([=](State& s) { s.micLevel = level; }, false);
}

bool MedaloHarness::injectFrame(int termId, int flag, int width, int height,
                                std::vector<unsigned char> i420)
{
    // The frame vector is moved on into the task that delivers it, so its planes are not copied
    // again.
    return MediaCore::instance().injectFrame(termId, flag, width, height, std::move(i420));
}

bool MedaloHarness::injectActiveVoice(std::vector<MediaVoiceActive> levels)
{
    return MediaCore::instance().injectActiveVoice(std::move(levels));
}

bool MedaloHarness::injectP2pState(int state)
{
    return MediaCore::instance().injectP2pState(state);
}

MedaloHarness::State MedaloHarness::state()
{
    return MediaCore::instance().state();
}

bool MedaloHarness::waitFor(const std::function<bool(const State&)>& predicate, int timeoutMs)
{
    return MediaCore::instance().waitFor(predicate, timeoutMs);
}

bool MedaloHarness::waitIdle(int timeoutMs)
{
    return MediaCore::instance().waitIdle(timeoutMs);
}

std::thread::id MedaloHarness::callbackThread()
{
    return MediaCore::instance().threadId();
}
