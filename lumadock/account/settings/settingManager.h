#pragma once

#include "app/DovServices.h"

#include "VokShadowBorderWidget.h"

#include <memory>

class AudioSetting;
class CWestTabWdg;
class DovFeedBack;
class DovInfoPopupWidget;
class DovTopBarWidget;
class MyProfile;
class ScreenSetting;

// The settings dialog (window type 5): a frameless window with a title bar and a column of
// six tabs on the left, the audio, general, profile, screen, about and feedback pages. It
// is made once and only hidden when closed; every showing refreshes the pages. Whenever it
// hides, the audio page's tests stop. Leaving the feedback tab, or closing the dialog,
// with feedback text not sent asks whether to send it.
class settingManager : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    enum eTab {
        eTab_Audio = 0,
        eTab_Common = 1,
        eTab_Profile = 2,
        eTab_Screen = 3,
        eTab_About = 4,
        eTab_FeedBack = 5,
    };

    settingManager(QWidget* parent, const DovServices& services);
    ~settingManager() override;

    // true (a meeting window opened the dialog) disables the profile and screen pages'
    // submit buttons.
    void setModifyDisabled(bool disabled);
    void setCurrentTab(int index);
    void enableTabs();

    // The question asked about feedback text not sent.
    DovInfoPopupWidget* leaveQuestion() const;

signals:
    void signal_settingManagerClose();
    void signal_settingShow();
    void signal_settingHide();

public slots:
    void slot_close_app();
    void slot_IndexChanged(int index);
    void slot_LeaveNotify_Accept();
    void slot_LeaveNotify_Reject();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setupUi(QWidget* form);
    void askAboutFeedback();
    void dropFeedbackDraft();

    DovServices m_services;
    DovTopBarWidget* m_topBar = nullptr;
    CWestTabWdg* m_tabWidget = nullptr;
    AudioSetting* m_audioSetting = nullptr;
    MyProfile* m_myProfile = nullptr;
    DovFeedBack* m_feedBack = nullptr;
    ScreenSetting* m_screenSetting = nullptr;
    std::unique_ptr<DovInfoPopupWidget> m_leaveNotify;
    // The feedback tab was the last tab clicked.
    bool m_bFeedbackClicked = false;
};
