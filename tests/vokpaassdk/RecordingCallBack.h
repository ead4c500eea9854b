#pragma once

#include "MeetingInfo.h"
#include "VokPaasSDKCallBack.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>

// Records every callback as a line, with a copy of the meeting as it was read at that
// moment (through the reader), so tests can check the state is updated before the call.
class RecordingCallBack : public VokPaas::VokPaasSDKCallBack
{
public:
    using Reader = std::function<VokPaas::MeetingInfo()>;
    using Hook = std::function<void(const QString& event)>;

    explicit RecordingCallBack(Reader reader = {});
    ~RecordingCallBack();

    QStringList events;
    QList<VokPaas::MeetingInfo> snapshots;
    QList<VokPaas::eMeetingError> errors;
    QList<VokPaas::VokPaasMarkInfo> marks;
    QList<QVariant> values;
    int images = 0;
    QSize lastImageSize;
    // Runs inside each callback, after it was recorded.
    Hook hook;

    int count(const QString& prefix) const;
    // The snapshot taken with the last event starting with prefix.
    VokPaas::MeetingInfo snapshotOf(const QString& prefix) const;
    void clear();

    void onMeetingError(VokPaas::eMeetingError error) override;
    void onOpenConferenceSuccessed() override;
    void onTerminalListChanged(const QMap<int, VokPaas::TerminalInfo>& terminals) override;
    void onTerminalJoined(const VokPaas::TerminalInfo& terminal) override;
    void onTerminallLeft(const VokPaas::TerminalInfo& terminal) override;
    void onTerminalChanged(int termId, VokPaas::eTerminalState state,
                           const QVariant& value) override;
    void onExitConferenceSuccessed() override;
    void onCloseConferenceSuccessed() override;
    void onCurrentTerminalChanged(int newId, int oldId) override;
    void onCurrentMasterChanged(int newId, int oldId) override;
    void onCurrentProjectorChanged(int newId, int oldId) override;
    void onCurrentSpeakerChanged(int newId, int oldId) override;
    void onProjectingStateChanged(VokPaas::eProjectingState now,
                                  VokPaas::eProjectingState before) override;
    void onApplyShareReply(bool accepted, const QString& text) override;
    void onCaptrueSuccessed(const QImage& image) override;
    void onAllTerminalMute(bool mute) override;
    void onScreenDrawLabel(const VokPaas::VokPaasMarkInfo& mark) override;

private:
    void record(const QString& event);

    Reader m_reader;
};
