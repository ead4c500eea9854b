#pragma once

#include "app/DovServices.h"

#include "VokShadowBorderWidget.h"

class DovInfoPopupWidget;
class DovTopBarWidget;
class EnterMeetingWlg;
class LookScreen;
class QStackedWidget;

// The screen-watching window: the watch page, where the user names a screen to watch, and
// the entering page shown while its meeting opens. It looks the screen's conference up,
// asks for the screen's password, joins (or starts the user's own screen's meeting) and,
// once the meeting is open, hands over to the window that shows it.
class LookScreenWidget : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    LookScreenWidget(QWidget* parent, const DovServices& services);

    void setVisible(bool visible) override;

public slots:
    void slot_onLookScreen();
    void slot_onHome();
    void slot_onAccept();
    void slot_onReject();
    void slot_onScreenConfIdSuccessed();
    void slot_onJoinConferenceSuccessed();
    void slot_onDovError(int code);
    void slot_onMeetingError(int code);
    void slot_onClose();
    void slot_onMinimine();
    void slot_linkJoinMeeting();
    // A request of the watch road that got no answer.
    void slot_onDovTimeout(int type);

private:
    void showTip(const QString& text) const;
    void enterMeeting(const QString& screenName);
    // Back on the watch page, with the reason.
    void failed(const QString& text);

    DovServices m_services;
    DovTopBarWidget* m_topBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    LookScreen* m_lookScreen = nullptr;
    EnterMeetingWlg* m_enterMeeting = nullptr;
    DovInfoPopupWidget* m_passwordPrompt = nullptr;
};
