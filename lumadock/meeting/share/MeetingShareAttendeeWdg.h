#pragma once

#include "app/DovServices.h"

#include "common/ParticipantsWidget.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QMap>
#include <QVariant>
#include <QWidget>

class ParticipantsLineWidget;
class QFrame;
class QLabel;
class QPushButton;

// The attendee page of the share bar: the number of participants, a mute-all button and
// one row per terminal, this terminal first, then the host, then the others by terminal
// id. A click on a row's microphone asks to mute or unmute that terminal; the page only
// emits the requests.
class MeetingShareAttendeeWdg : public QWidget
{
    Q_OBJECT

public:
    MeetingShareAttendeeWdg(QWidget* parent, const DovServices& services);

    void refreshAttendees(const QMap<int, VokPaas::TerminalInfo>& terminals);
    // Refreshes from the meeting once this terminal has its id.
    void onTerminalListChanged();
    void onTerminalJoinedOrLeft();
    void onTerminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                const QVariant& value);
    void setListSize(int width, int height);
    void setMuteAllVisible(bool visible);

signals:
    void signal_muteAllTerminal(bool bMute);
    void signal_setTerminalMute(int termId, bool bMute);

public slots:
    void slot_muteAllPBtn_clicked();
    void slot_onAllMuted(bool bMute);
    void slot_speakingchanged(int termid, ParticipantsWidget::FeatureLayer layer);

private:
    void setupUi();
    // This terminal, the host, then the others.
    QList<VokPaas::TerminalInfo> orderedTerminals() const;

    DovServices m_services;
    QFrame* m_titleFrame = nullptr;
    QLabel* m_attendeeCountLabel = nullptr;
    QPushButton* m_muteAll = nullptr;
    QFrame* m_centerFrame = nullptr;
    ParticipantsLineWidget* m_strip = nullptr;
    bool m_allMuted = false;
};
