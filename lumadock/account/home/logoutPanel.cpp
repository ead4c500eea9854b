/*
 * Builds a drop-down of four stacked buttons (help, check update, logout, exit) inside the
 * shadow-border frame and wires each button to its on_<objectName>_clicked slot by name. Logging
 * out goes through a separate question popup whose accept and reject buttons come back to
 * slot_Accept and slot_Reject. Exiting while in a meeting sets m_exitWhenClosed and waits for the
 * controller's exit or end signal before quitting. Leaving the panel starts a one-second timer
 * that hides it.
 */
#include "logoutPanel.h"

#include "profile/DovHelp.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "controller/DovControl.h"
#include "update/DovAutoUpdate.h"

#include "VokButtonsBar.h"
#include "VokLog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

logoutPanel::logoutPanel(QWidget* parent, const DovServices& services)
    : VokShadowBorderWidget(parent)
    , m_services(services)
    , m_popup(std::make_unique<DovInfoPopupWidget>(true))
    , m_help(std::make_unique<DovHelp>())
{
    m_hideTimer.setObjectName(QStringLiteral("hideTimer"));
    setupUi();
    // The centre frame fits the four 114×34 buttons exactly, since they have no spacing or
    // margins: 4 × 34 = 136 high.
    setCenterFrameFixSize(114, 136);
    m_popup->setObjectName(QStringLiteral("logoutQuestion"));
    m_popup->infoPanel()->setPanelType(4);
    m_popup->hide();

    // The timer repeats by default, so slot_PanelHideTimer stops it to make each leave hide the
    // panel once.
    connect(&m_hideTimer, &QTimer::timeout, this, &logoutPanel::slot_PanelHideTimer);
    connect(m_popup->buttonsBar(), &VokButtonsBar::signal_Accept, this, &logoutPanel::slot_Accept);
    connect(m_popup->buttonsBar(), &VokButtonsBar::signal_Reject, this, &logoutPanel::slot_Reject);
    // Leaving a meeting and ending one both count as closed, so either signal can finish an exit
    // that is waiting.
    connect(m_services.control(), &DovControl::signal_exitConferenceSuccessed, this,
            &logoutPanel::slot_meetingClosed);
    connect(m_services.control(), &DovControl::signal_endConferenceSuccesed, this,
            &logoutPanel::slot_meetingClosed);
}

logoutPanel::~logoutPanel() = default;

DovInfoPopupWidget* logoutPanel::logoutPopup() const
{
    return m_popup.get();
}

DovHelp* logoutPanel::helpWindow() const
{
    return m_help.get();
}

QPushButton* logoutPanel::addButton(QLayout* layout, const char* objectName, const QString& text)
{
    // Made in the form it is laid out in: moved there later, it would take its style again.
    auto* button = new QPushButton(text, layout->parentWidget());
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(114, 34);
    layout->addWidget(button);
    return button;
}

void logoutPanel::setupUi()
{
    auto* form = new QFrame(centerFrame());
    form->setObjectName(QStringLiteral("logoutPanel"));
    form->setWindowTitle(QStringLiteral("Form"));
    QFont font = form->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    form->setFont(font);
    auto* buttons = new QVBoxLayout(form);
    buttons->setObjectName(QStringLiteral("verticalLayout"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    addButton(buttons, "pushButton_help", tr("help"));
    addButton(buttons, "pushButton_checkupdate", tr("check update"));
    addButton(buttons, "pushButton_logout", tr("logout"));
    addButton(buttons, "pushButton_exitapp", tr("exit"));

    auto* centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(form);
    setCenterLayout(centre);
    // The buttons are found by object name among all descendants, so renaming a button breaks its
    // on_..._clicked connection.
    QMetaObject::connectSlotsByName(this);
}

void logoutPanel::on_pushButton_help_clicked()
{
    m_help->show();
    m_help->raise();
    // The help window is top-level and owned through m_help, so hiding the panel does not hide it.
    hide();
}

// Whether an update exists is the updater's business; a start that fails is shown to the
// user by DovAutoUpdate.
void logoutPanel::on_pushButton_checkupdate_clicked()
{
    if (!DovAutoUpdate::startUpdater({QStringLiteral("-manual")}))
        Vok::logWarn(QStringLiteral("logoutPanel the updater did not start"));
    hide();
}

// The question is centred over the home page.
void logoutPanel::on_pushButton_logout_clicked()
{
    m_popup->infoPanel()->setMessageText(tr("确定注销当前账号?"));
    // The popup's centre is placed on the window's centre: a window centred at (640, 400) with a
    // 300×200 popup moves the popup to (490, 300).
    const QPoint centre = window()->geometry().center();
    m_popup->move(centre - QPoint(m_popup->width() / 2, m_popup->height() / 2));
    m_popup->show();
    hide();
}

// A meeting this terminal is in is left first; the program ends once it is closed, which
// the controller guarantees within its close guard time.
void logoutPanel::on_pushButton_exitapp_clicked()
{
    // The panel is hidden first, so it does not stay visible while the program waits for the
    // meeting to close.
    hide();
    DovControl* control = m_services.control();
    switch (control->conferenceState()) {
    case DovControl::eConference_In:
        // The meeting may be closed before leaveConference returns.
        m_exitWhenClosed = true;
        if (control->leaveConference())
            return;
        // The leave request did not start, so the flag is cleared and the code falls through to an
        // immediate exit instead of waiting.
        m_exitWhenClosed = false;
        break;
    // A leave or end is already under way, so the exit only waits for its close signal.
    case DovControl::eConference_Leaving:
    case DovControl::eConference_Ending:
        m_exitWhenClosed = true;
        return;
    default:
        break;
    }
    QCoreApplication::exit(0);
}

void logoutPanel::slot_meetingClosed()
{
    if (!m_exitWhenClosed)
        return;
    // The flag is cleared before exiting, so a second close signal does nothing.
    m_exitWhenClosed = false;
    Vok::logInfo(QStringLiteral("logoutPanel the meeting is left, exiting"));
    QCoreApplication::exit(0);
}

void logoutPanel::slot_PanelHideTimer()
{
    m_hideTimer.stop();
    hide();
}

void logoutPanel::slot_Accept()
{
    m_popup->hide();
    // The popup is hidden before the controller is asked to log out.
    m_services.control()->logout();
}

void logoutPanel::slot_Reject()
{
    m_popup->hide();
}

void logoutPanel::leaveEvent(QEvent* event)
{
    VokShadowBorderWidget::leaveEvent(event);
    // Every leave restarts the one-second count from zero.
    m_hideTimer.start(1000);
}
