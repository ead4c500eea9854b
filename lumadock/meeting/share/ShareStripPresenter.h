#pragma once

#include "app/DovServices.h"

#include "VokPaasEnums.h"

#include <QCoreApplication>

class MeetingShareTopBarWidget;

// What the screen-name strip at the top of the desktop says, from the controller's copy
// of the meeting: the name of the projected screen in the running colour, the notice of
// a paused projection in the paused colour, and who speaks. The strip stays centred at
// the top as its texts change.
class ShareStripPresenter
{
    Q_DECLARE_TR_FUNCTIONS(ShareStripPresenter)

public:
    // Starts with blank texts.
    ShareStripPresenter(MeetingShareTopBarWidget* strip, const DovServices& services);

    void showScreenName();
    // Running or not projecting: the screen's name. Paused: the notice for the projecting
    // terminal itself or for those who watch it.
    void showProjectingState(VokPaas::eProjectingState state, bool projecting);
    // Nobody speaks when terminalId is 0.
    void showSpeaker(int terminalId);

private:
    void showScreen(const QString& text, const QString& color);
    void place();

    MeetingShareTopBarWidget* m_strip;
    DovServices m_services;
};
