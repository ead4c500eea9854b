#pragma once

#include "app/DovServices.h"
#include "controller/DovControl.h"
#include "net/DovNetTest.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class DovInfoPopupWidget;
class DovTopBarWidget;
class EnterMeetingWlg;
class QLabel;
class QPushButton;
class QStackedWidget;
class logoutPanel;

// The home window of a user signed in with an account: avatar and nickname with the
// account panel, "project" (a meeting on the user's own screen), "watch" (the
// screen-watching window) and the settings dialog. It shows network notices, renews the
// login token while the user is signed in and hands over to the meeting windows when a
// meeting it started opens.
class DovPersonHome : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTokenIntervalMs = 30 * 60 * 1000;
    static constexpr int kNoticeIntervalMs = 3000;

    DovPersonHome(QWidget* parent, const DovServices& services);
    ~DovPersonHome() override;

    void refreshUserInfo();
    void setAvatar(const QString& picture);
    // Renews the token every interval (kTokenIntervalMs unless set) from now on.
    void startTokenTimer();
    void stopTokenTimer();
    void setTokenInterval(int ms);
    void startNoticeTimer();
    void stopNoticeTimer();
    void setButtonsEnabled(bool enabled);
    // The popup that shows network notices.
    DovInfoPopupWidget* netNotice() const;

public slots:
    void on_btn_seeother_clicked();
    void on_btn_setting_clicked();
    void on_btn_iTake_clicked();
    void on_pushButton_logoutpanel_clicked();
    void slot_close_app();
    void slot_mini_app();
    void slot_UserLogout();
    void slot_onOpenConferenceSuccessed();
    void slot_onDovError(DovControl::eDovError error);
    void slot_onConferenceError(VokPaas::eMeetingError error);
    // A start that waits for an answer that does not come ends; an end of a meeting that
    // cannot be reported in time is told.
    void slot_onDovTimeout(RestfulConfig::eFuncType type);
    void slot_NetTest(bool failed, DovNetTest::eNETERROR kind);
    void slot_NetNotify_Accept();
    void slot_NetNotify_Reject();
    void slot_updateToken_TimeOUt();
    void slot_HideNetNotify_TimeOUt();
    void slot_onSettingHide();
    void slot_onSettingShow();
    void slot_linkJoinMeeting();
    void logoutpanel_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    void showNickName();
    void showTip(const QString& text);
    void showHomeContent();
    // The start shown on the entering page has ended without its meeting.
    void enteringFailed(const QString& text);

    DovServices m_services;
    DovTopBarWidget* m_topBar = nullptr;
    logoutPanel* m_logoutPanel = nullptr;
    // A top-level window of its own, so owned here rather than by a parent.
    std::unique_ptr<DovInfoPopupWidget> m_netNotify;
    bool m_panelShown = false;
    QTimer m_tokenTimer{this};
    QTimer m_noticeTimer{this};
    EnterMeetingWlg* m_enterMeeting = nullptr;
    int m_tokenIntervalMs = kTokenIntervalMs;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_userFrame = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_nickName = nullptr;
    QPushButton* m_panelButton = nullptr;
    QList<QPushButton*> m_buttons;
};
