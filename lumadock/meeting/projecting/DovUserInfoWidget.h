#pragma once

#include "app/DovServices.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QVariant>
#include <QWidget>

class ParticipantsWidget;
class QLabel;
class QPushButton;

// A small card about one participant: the picture, the nick name (marked for the host),
// the microphone, and for a user who is the host a button that mutes or unmutes the
// participant. It follows the participant's state changes by itself.
class DovUserInfoWidget : public QWidget
{
    Q_OBJECT

public:
    DovUserInfoWidget(QWidget* parent, const DovServices& services);

    // Shows a participant. The terminal shown already is not shown again; only state
    // changes update it.
    void setTerminalInfo(const VokPaas::TerminalInfo& info);

public slots:
    void slot_onTerminalStateChanged(int terminalId, VokPaas::eTerminalState state, QVariant var);
    void slot_onMute();

private:
    void setupUi();
    bool userIsHost() const;
    void showMuteButton();
    void showNickName();
    void showProjector();
    void showMicrophone();
    void showSpeakLevel();

    DovServices m_services;
    VokPaas::TerminalInfo m_info;
    ParticipantsWidget* m_userImage = nullptr;
    QLabel* m_nickeName = nullptr;
    QLabel* m_masterNickName = nullptr;
    QPushButton* m_mute = nullptr;
};
