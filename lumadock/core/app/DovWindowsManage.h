#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class ConfigManage;
class DovWindowFactory;

// Keeps one window of each top-level type and is the one place through which windows are
// shown, hidden and looked up. A window leaves the registry when it is destroyed; the next
// showWindow of its type makes a new one. The top-level windows do not know each other's
// classes: what one asks of another, or tells others, passes through here. GUI thread only.
class DovWindowsManage : public QObject
{
    Q_OBJECT

public:
    enum eWindowType {
        eWindow_Login = 0,
        eWindow_LookScreen = 1,
        eWindow_Projecting = 2,
        eWindow_MeetingShare = 3,
        eWindow_PersonHome = 4,
        eWindow_Setting = 5,
        eWindow_GuestHome = 6, // the login window on its guest home page; never registered
    };
    Q_ENUM(eWindowType)

    // Why the user goes home. It matters only to a user without a registered account.
    enum eHomeReason {
        eHome_Leaving = 0,   // the meeting is over, or the user leaves: the login window
        eHome_ForcedOut = 1, // the meeting was lost or taken over elsewhere: the login
                             // window's guest start page
    };

    explicit DovWindowsManage(QObject* parent = nullptr);
    ~DovWindowsManage() override;

    // Without a factory no window can be made.
    void setWindowFactory(std::unique_ptr<DovWindowFactory> factory);
    // Says whether the user holds a registered account; without it the user holds none.
    void setConfig(ConfigManage* config);

    // Deletes the registered windows, then makes every window anew (settings first, the
    // login window last) and hides them all.
    void init();
    QWidget* showWindow(int type, QWidget* parent = nullptr);
    void hideWindow(int type);
    QWidget* window(int type) const;
    // Makes, connects and registers the window of a type 0 to 5, not shown; null for any
    // other type or when it cannot be made.
    QWidget* createWindow(int type, QWidget* parent = nullptr);
    // Shows the user's home and returns it: the personal home for a registered user,
    // otherwise the login window, on its guest start page when forced out.
    QWidget* showHome(eHomeReason reason = eHome_Leaving);

    // Asks the settings dialog to turn to a tab, its tabs enabled, with its profile and
    // screen pages' modify buttons disabled or not.
    void requestSettingsPage(int tab, bool modifyDisabled);
    // Asks the login window to turn to its login page.
    void requestLoginPage();
    // Asks the personal home to show the account record's nickname and avatar again.
    void requestAccountRefresh();
    // Asks the personal home to renew the login token from now on.
    void requestTokenRenewal();

signals:
    // To the settings dialog (type 5): requestSettingsPage.
    void signal_settingsPageRequested(int tab, bool modifyDisabled);
    // To the login window (type 0): requestLoginPage.
    void signal_loginPageRequested();
    // To the personal home (type 4): requestAccountRefresh, requestTokenRenewal.
    void signal_accountRefreshRequested();
    void signal_tokenRenewalRequested();
    // From the settings dialog: shown (its pages refreshed), hidden, closed by the user.
    void signal_settingsShown();
    void signal_settingsHidden();
    void signal_settingsClosed();
    // From the link handler: a linked meeting is being started or joined; the windows
    // with an entering page show it.
    void signal_linkJoinMeeting();

private slots:
    void slot_onWindowDestroyed();

private:
    std::unique_ptr<DovWindowFactory> m_factory;
    ConfigManage* m_config = nullptr;
    QMap<int, QPointer<QWidget>> m_windows;
};
