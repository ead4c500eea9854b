#include "MeetingLeave.h"

#include "controller/DovControl.h"

#include "VokShowTipWidget.h"

#include <QMessageBox>
#include <QMovie>
#include <QWidget>

namespace {

// Longer than the controller waits for a leave to be answered: the sign goes when the
// meeting is over.
constexpr int kSignMs = 20000;

} // namespace

MeetingLeave::MeetingLeave(QWidget* window, const DovServices& services)
    : m_window(window)
    , m_services(services)
{
}

void MeetingLeave::stepAway()
{
    begun(m_services.control()->leaveConference(), tr("正在离开投影室..."));
}

void MeetingLeave::endOrLeave()
{
    DovControl* control = m_services.control();
    const QString sign = control->meetingState()->ownHosts() ? tr("正在结束投影...")
                                                             : tr("正在离开投影室...");
    begun(control->endOrLeaveConference(), sign);
}

void MeetingLeave::over()
{
    if (m_sign)
        VokShowTipWidget::hideTip();
    m_sign.clear();
}

// A refusal reached from a button: a box the user closes, without waiting for it here.
void MeetingLeave::begun(bool accepted, const QString& sign)
{
    if (!accepted) {
        auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                    tr("Conference current state is not In"), QMessageBox::Ok,
                                    m_window->isVisible() ? m_window : nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    m_sign = new QMovie(QStringLiteral(":/image/image/progress.gif"));
    VokShowTipWidget::showMovieTip(sign, m_window->geometry().center(), kSignMs, QString(), m_sign);
}
