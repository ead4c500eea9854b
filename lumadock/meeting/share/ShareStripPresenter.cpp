/*
 * Writes the strip's texts and frame colour, reading the screen name, the speaker's nickname and
 * the projection state from the controller, and re-centres the strip after every change.
 */
#include "ShareStripPresenter.h"

#include "common/ProjectedScreen.h"
#include "share/MeetingShareTopBarWidget.h"

#include "controller/DovControl.h"

namespace {

const char* const kRunningColor = "#28b4d7";
const char* const kPausedColor = "#ef812e";

// Blank text of the given width in spaces, shown where the strip has nothing to say yet.
QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

ShareStripPresenter::ShareStripPresenter(MeetingShareTopBarWidget* strip,
                                         const DovServices& services)
    : m_strip(strip)
    , m_services(services)
{
    // The strip is first placed with these blanks of ten and thirteen spaces.
    m_strip->setScreenText(blanks(10));
    m_strip->setSpeakingText(blanks(13));
    place();
}

void ShareStripPresenter::showScreenName()
{
    showScreen(m_services.control()->accountInfo()->joinScreenName(), QLatin1String(kRunningColor));
}

void ShareStripPresenter::showProjectingState(VokPaas::eProjectingState state, bool projecting)
{
    switch (state) {
    case VokPaas::eProjectingState_None:
    case VokPaas::eProjectingState_Projecting:
        showScreenName();
        break;
    case VokPaas::eProjectingState_Paused:
        showScreen(projecting ? tr("您的桌面投影已暂停，不会被其他人看到")
                              : tr("对方暂停了桌面投影，请等待对方恢复"),
                   QLatin1String(kPausedColor));
        break;
    // Any other state leaves the strip as it was.
    default:
        break;
    }
}

void ShareStripPresenter::showSpeaker(int terminalId)
{
    // Terminal 0 puts back the same thirteen blanks that the constructor sets.
    if (terminalId == 0) {
        m_strip->setSpeakingText(blanks(13));
    } else {
        const QString name = m_services.control()->meetingState()->terminal(terminalId).nickName();
        m_strip->setSpeakingText(tr("%1正在讲话...").arg(name));
    }
    place();
}

void ShareStripPresenter::showScreen(const QString& text, const QString& color)
{
    m_strip->setScreenText(text);
    m_strip->setFrameColor(color);
    place();
}

void ShareStripPresenter::place()
{
    const QRect screen = ProjectedScreen::geometry();
    // Centred on the projected screen by the strip's current width, 5 pixels below the screen's
    // top. For example, on a screen at x 0 that is 1920 wide, a strip 400 wide goes to x 960 - 200
    // = 760.
    m_strip->move(screen.x() + screen.width() / 2 - m_strip->width() / 2, screen.y() + 5);
}
