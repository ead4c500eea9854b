#include "DovHome.h"

#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/VersionConfig.h"
#include "controller/DovControl.h"

#include "VokShowTipWidget.h"

#include <QLabel>
#include <QPushButton>

DovHome::DovHome(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
{
    setupUi();
    findChild<QLabel*>(QStringLiteral("label_version"))
        ->setText(tr("Version:") + m_services.config()->versionConfig()->currentVersion());
    connect(m_services.control(), &DovControl::signal_openConferenceSuccessed, this,
            &DovHome::slot_onOpenConferenceSuccessed);
}

QPushButton* DovHome::addButton(const char* objectName, const QRect& geometry)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    return button;
}

QLabel* DovHome::addLabel(const char* objectName, const QRect& geometry, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(geometry);
    return label;
}

void DovHome::setupUi()
{
    setObjectName(QStringLiteral("DovHome"));
    resize(580, 280);
    setWindowTitle(tr("Lumadock"));

    addButton("btn_seeOther", QRect(138, 70, 106, 100));
    addButton("btn_iTake", QRect(348, 70, 106, 100));
    addLabel("label_txt_seeOthers", QRect(140, 180, 101, 20), tr("see others"))
        ->setAlignment(Qt::AlignCenter);
    addLabel("label_textIwant", QRect(350, 180, 101, 21), tr("I want"))
        ->setAlignment(Qt::AlignCenter);
    addLabel("label_version", QRect(20, 245, 80, 25), tr("Version 1.0"));
    addButton("btn_login", QRect(475, 245, 41, 25))->setText(tr("login"));
    addLabel("label_line", QRect(515, 245, 16, 25), QStringLiteral("|"));
    QPushButton* signUp = addButton("btn_register", QRect(520, 245, 40, 25));
    signUp->setText(tr("register"));
    // Longer words than the design's take room to the right, clear of the bar before them.
    signUp->ensurePolished();
    const int needed = signUp->fontMetrics().horizontalAdvance(signUp->text()) + 4;
    if (needed > signUp->width())
        signUp->resize(needed, signUp->height());

    QMetaObject::connectSlotsByName(this);
}

void DovHome::on_btn_login_clicked()
{
    emit signal_gotoLogin();
}

void DovHome::on_btn_register_clicked()
{
    emit signal_gotoRegister();
}

// Starts a meeting on the user's own screen: the entering page names that screen and its
// owner; a logged-in user's record also takes the screen's link as the one being joined.
void DovHome::on_btn_iTake_clicked()
{
    DovControl* control = m_services.control();
    DovAccountInfo account = *control->accountInfo();
    account.setJoinScreenName(account.screenName());
    account.setJoinOwnerNickName(account.meetingNickName());
    emit signal_gotoEnterMeetingWlg(true);
    const DovControl::eLoginState login = control->loginState();
    if (login == DovControl::eLogin_Logined || login == DovControl::eLogin_Other) {
        account.setJoinShareUrl(account.shareUrl());
        control->setAccountInfo(account);
    }
    if (!control->startMeeting()) {
        // The page lies inside the login window: the tip goes over the page where the user
        // sees it, in screen coordinates.
        VokShowTipWidget::showTip(tr("Conference Current state is not idle"),
                                  mapToGlobal(rect().center()), 3000, QString(), QPixmap());
        emit signal_gotoEnterMeetingWlg(false);
    }
}

void DovHome::on_btn_seeOther_clicked()
{
    DovWindowsManage* windows = m_services.windows();
    QWidget* login = windows->window(DovWindowsManage::eWindow_Login);
    QWidget* watch = windows->window(DovWindowsManage::eWindow_LookScreen);
    if (login && watch) {
        const QPoint centre = login->geometry().center();
        watch->move(centre.x() - watch->width() / 2, centre.y() - watch->height() / 2);
    }
    windows->hideWindow(DovWindowsManage::eWindow_Login);
    windows->showWindow(DovWindowsManage::eWindow_LookScreen);
}

// The meeting is open: while the login window is shown, it gives way to the window that
// suits the meeting, the share overlay when another terminal projects, the in-meeting
// window when nobody does.
void DovHome::slot_onOpenConferenceSuccessed()
{
    DovWindowsManage* windows = m_services.windows();
    QWidget* login = windows->window(DovWindowsManage::eWindow_Login);
    if (!login)
        return;
    login->setEnabled(true);
    if (!login->isVisible())
        return;
    VokShowTipWidget::hideTip();
    emit signal_gotoEnterMeetingWlg(false);
    windows->hideWindow(DovWindowsManage::eWindow_Login);

    const int projector = m_services.control()->projectorTerminalInfo().termId();
    if (projector <= 0)
        windows->showWindow(DovWindowsManage::eWindow_Projecting);
    else if (projector != m_services.control()->currentTerminalInfo().termId())
        windows->showWindow(DovWindowsManage::eWindow_MeetingShare);
}
