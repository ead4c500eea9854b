/*
 * Runs one request to project from this terminal. confirm disables the grid's project picture and
 * shows the prompt; send issues applyShare and starts a single-shot 30-second wait; the meeting's
 * answer or the timeout then ends it through end, which gives the picture back. The waiting notice
 * appears only when another terminal already projects, and outcome notices are shown only while
 * the window is visible.
 */
#include "ProjectRequest.h"

#include "ParticipantsListWidget.h"
#include "ProjectingNotices.h"
#include "common/MeetingPrompts.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "controller/DovControl.h"

#include "VokButtonsBar.h"
#include "VokShowTipWidget.h"

#include <QMovie>
#include <QTimer>
#include <QWidget>

namespace {

// How long the user waits for the answer to a request to project.
constexpr int kWaitMs = 30000;

} // namespace

// Parented to the window, which owns it; the wait timer is a child of this object.
ProjectRequest::ProjectRequest(DovInfoPopupWidget* prompt, ParticipantsListWidget* grid,
                               QWidget* window, const ProjectingNotices* notices,
                               const DovServices& services)
    : QObject(window)
    , m_prompt(prompt)
    , m_grid(grid)
    , m_window(window)
    , m_notices(notices)
    , m_services(services)
    , m_wait(new QTimer(this))
{
    m_wait->setObjectName(QStringLiteral("applyShareTimer"));
    m_wait->setSingleShot(true);
    m_wait->setInterval(kWaitMs);
    connect(m_wait, &QTimer::timeout, this, &ProjectRequest::unanswered);
}

void ProjectRequest::confirm()
{
    m_grid->setProjectEnabled(false);
    VokButtonsBar* buttons = m_prompt->buttonsBar();
    buttons->setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::RejectButton);
    buttons->setButtonAcceptText(tr("确定"));
    buttons->setButtonRejectText(tr("取消"));
    DovInfoPanel* panel = m_prompt->infoPanel();
    panel->setPanelType(4);
    // A projectorId above 0 means another terminal projects, so the question becomes an
    // application rather than a start.
    const QString question = m_services.control()->meetingState()->projectorId() > 0
                                 ? tr("确定要申请投影吗?")
                                 : tr("确定要开始投影吗?");
    panel->setMessageText(question + QLatin1Char('\n')
                          + tr("开始投影后,其他人会同步看到您的电脑屏幕"));
    MeetingPrompts::showCentred(m_prompt, m_window);
}

void ProjectRequest::send()
{
    // Checked before applyShare; only when someone already projects does the waiting notice
    // appear.
    const bool someoneProjects = m_services.control()->meetingState()->projectorId() > 0;
    m_prompt->hide();
    // On failure the picture comes back and no wait starts.
    if (!m_services.control()->applyShare(0)) {
        m_grid->setProjectEnabled(true);
        m_notices->showTip(tr("ApplyShare failed"));
        return;
    }
    // A request that gets no answer gives the project picture back in the end.
    m_wait->start();
    // The notice lasts as long as the wait, 30 seconds.
    if (someoneProjects)
        VokShowTipWidget::showMovieTip(tr("等待投影人同意中..."), m_window->geometry().center(),
                                       kWaitMs, QString(),
                                       new QMovie(QStringLiteral(":/image/image/progress.gif")));
}

void ProjectRequest::cancel()
{
    m_grid->setProjectEnabled(true);
    m_prompt->hide();
}

void ProjectRequest::end()
{
    // The notice that the user waits for the projector's consent goes with the wait.
    if (m_wait->isActive())
        VokShowTipWidget::hideTip();
    m_wait->stop();
    m_grid->setProjectEnabled(true);
}

void ProjectRequest::unanswered()
{
    // On timeout the timer is already inactive, so end hides no tip; it is hidden here instead,
    // and only while the window shows.
    end();
    if (m_window->isVisible()) {
        VokShowTipWidget::hideTip();
        m_notices->showTip(tr("ApplyShare failed"));
    }
}

bool ProjectRequest::answered(bool agreed)
{
    end();
    // With the window hidden nothing is shown and the result is false, even for a grant.
    if (!m_window->isVisible())
        return false;
    VokShowTipWidget::hideTip();
    if (!agreed)
        m_notices->showTip(tr("ApplyShare has been reject"));
    return agreed;
}
