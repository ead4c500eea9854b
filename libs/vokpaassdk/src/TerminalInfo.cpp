/*
 * Value holder for one conference terminal: its id, nickname, microphone state, camera, hand-up,
 * master, projector, busy and current-terminal flags, picture, uid, speaking level and the view it
 * is rendered into. Getters return the stored fields and setters store what they are given without
 * checks.
 */
#include "TerminalInfo.h"

namespace VokPaas {

TerminalInfo::TerminalInfo() = default;

int TerminalInfo::termId() const
{
    return m_termId;
}
void TerminalInfo::setTermId(int id)
{
    m_termId = id;
}
QString TerminalInfo::nickName() const
{
    return m_nickName;
}
void TerminalInfo::setNickName(const QString& name)
{
    m_nickName = name;
}
eMicState TerminalInfo::muteState() const
{
    return m_muteState;
}
void TerminalInfo::setMuteState(eMicState state)
{
    m_muteState = state;
}
bool TerminalInfo::bCameraOn() const
{
    return m_bCameraOn;
}
void TerminalInfo::setbCameraOn(bool on)
{
    m_bCameraOn = on;
}
bool TerminalInfo::bHandUp() const
{
    return m_bHandUp;
}
void TerminalInfo::setbHandUp(bool up)
{
    m_bHandUp = up;
}
// Only held and handed back as an untyped pointer; nothing here reads through it.
void* TerminalInfo::renderView() const
{
    return m_renderView;
}
void TerminalInfo::setRenderView(void* view)
{
    m_renderView = view;
}
bool TerminalInfo::bMaster() const
{
    return m_bMaster;
}
void TerminalInfo::setbMaster(bool master)
{
    m_bMaster = master;
}
bool TerminalInfo::bProjector() const
{
    return m_bProjector;
}
void TerminalInfo::setbProjector(bool projector)
{
    m_bProjector = projector;
}
bool TerminalInfo::bBuzy() const
{
    return m_bBuzy;
}
void TerminalInfo::setBuzy(bool buzy)
{
    m_bBuzy = buzy;
}
bool TerminalInfo::bCurrentTerminal() const
{
    return m_bCurrentTerminal;
}
// The flag marks the terminal of this client among the others.
void TerminalInfo::setCurrentTerminal(bool current)
{
    m_bCurrentTerminal = current;
}
QString TerminalInfo::pic() const
{
    return m_pic;
}
void TerminalInfo::setPic(const QString& pic)
{
    m_pic = pic;
}
QString TerminalInfo::uId() const
{
    return m_uId;
}
void TerminalInfo::setUId(const QString& uid)
{
    m_uId = uid;
}
int TerminalInfo::speakLevel() const
{
    return m_speakLevel;
}
// Any int is stored; no range is enforced here.
void TerminalInfo::setSpeakLevel(int level)
{
    m_speakLevel = level;
}

} // namespace VokPaas
