/*
 * Turns each SDK callback into a short text line in events, such as "joined 5" or "changed 3 2".
 * Beside each line it stores the meeting returned by the reader at that moment, so events and
 * snapshots share indexes. Some callbacks also keep their argument in errors, marks or values. A
 * captured image only updates images and lastImageSize; it adds no event and does not run the
 * hook. Tests count events by prefix and fetch the snapshot taken with the latest match.
 */
#include "RecordingCallBack.h"

using namespace VokPaas;

RecordingCallBack::RecordingCallBack(Reader reader)
    : m_reader(std::move(reader))
{
}

RecordingCallBack::~RecordingCallBack() = default;

// Matches by prefix: "changed" counts every terminal change, and "l" would count both "list" and
// "left" lines.
int RecordingCallBack::count(const QString& prefix) const
{
    int n = 0;
    for (const QString& event : events)
        n += event.startsWith(prefix) ? 1 : 0;
    return n;
}

// Scans from the end so the latest match wins. Index i is valid in snapshots because record
// appends to both lists together. With no match, it returns a default MeetingInfo.
MeetingInfo RecordingCallBack::snapshotOf(const QString& prefix) const
{
    for (int i = events.size() - 1; i >= 0; --i) {
        if (events.at(i).startsWith(prefix))
            return snapshots.at(i);
    }
    return MeetingInfo();
}

void RecordingCallBack::clear()
{
    events.clear();
    snapshots.clear();
    errors.clear();
    marks.clear();
    values.clear();
    images = 0;
}

void RecordingCallBack::record(const QString& event)
{
    events << event;
    // When no reader is set, a default MeetingInfo is stored, so the two lists stay aligned.
    snapshots << (m_reader ? m_reader() : MeetingInfo());
    // The hook runs after the event and snapshot are stored, so it already sees its own event in
    // events.
    if (hook)
        hook(event);
}

void RecordingCallBack::onMeetingError(eMeetingError error)
{
    errors << error;
    record(QStringLiteral("error %1").arg(int(error)));
}

void RecordingCallBack::onOpenConferenceSuccessed()
{
    record(QStringLiteral("opened"));
}

void RecordingCallBack::onTerminalListChanged(const QMap<int, TerminalInfo>& terminals)
{
    record(QStringLiteral("list %1").arg(terminals.size()));
}

void RecordingCallBack::onTerminalJoined(const TerminalInfo& terminal)
{
    record(QStringLiteral("joined %1").arg(terminal.termId()));
}

void RecordingCallBack::onTerminallLeft(const TerminalInfo& terminal)
{
    record(QStringLiteral("left %1").arg(terminal.termId()));
}

void RecordingCallBack::onTerminalChanged(int termId, eTerminalState state, const QVariant& value)
{
    values << value;
    record(QStringLiteral("changed %1 %2").arg(termId).arg(int(state)));
}

void RecordingCallBack::onExitConferenceSuccessed()
{
    record(QStringLiteral("exited"));
}
void RecordingCallBack::onCloseConferenceSuccessed()
{
    record(QStringLiteral("closed"));
}

void RecordingCallBack::onCurrentTerminalChanged(int newId, int oldId)
{
    record(QStringLiteral("current %1 %2").arg(newId).arg(oldId));
}

void RecordingCallBack::onCurrentMasterChanged(int newId, int oldId)
{
    record(QStringLiteral("master %1 %2").arg(newId).arg(oldId));
}

void RecordingCallBack::onCurrentProjectorChanged(int newId, int oldId)
{
    record(QStringLiteral("projector %1 %2").arg(newId).arg(oldId));
}

void RecordingCallBack::onCurrentSpeakerChanged(int newId, int oldId)
{
    record(QStringLiteral("speaker %1 %2").arg(newId).arg(oldId));
}

void RecordingCallBack::onProjectingStateChanged(eProjectingState now, eProjectingState before)
{
    record(QStringLiteral("projecting %1 %2").arg(int(now)).arg(int(before)));
}

void RecordingCallBack::onApplyShareReply(bool accepted, const QString&)
{
    // The bool goes through QString::arg's int overload, so an accepted reply is recorded as
    // "share reply 1".
    record(QStringLiteral("share reply %1").arg(accepted));
}

// Counts the image without recording an event, so captures neither appear in events nor trigger
// the hook.
void RecordingCallBack::onCaptrueSuccessed(const QImage& image)
{
    ++images;
    lastImageSize = image.size();
}

void RecordingCallBack::onAllTerminalMute(bool mute)
{
    record(QStringLiteral("all mute %1").arg(mute));
}

void RecordingCallBack::onScreenDrawLabel(const VokPaasMarkInfo& mark)
{
    marks << mark;
    record(QStringLiteral("mark %1").arg(int(mark.operateType())));
}
