/*
 * Declares a copyable value for one meeting terminal, with one getter and one setter per field and
 * defaults for a terminal nobody has filled yet. The Q_DECLARE_METATYPE at the end lets the value
 * be carried in a QVariant and in queued signal arguments.
 */
#pragma once

#include "vokpaassdk_export.h"
#include "VokPaasEnums.h"

#include <QMetaType>
#include <QString>

namespace VokPaas {

// One participant terminal of a meeting.
class VOKPAASSDK_EXPORT TerminalInfo
{
public:
    TerminalInfo();

    int termId() const;
    void setTermId(int id);
    QString nickName() const;
    void setNickName(const QString& name);
    eMicState muteState() const;
    void setMuteState(eMicState state);
    bool bCameraOn() const;
    void setbCameraOn(bool on);
    bool bHandUp() const;
    void setbHandUp(bool up);
    // Opaque render target of the application; the SDK never fills it.
    void* renderView() const;
    void setRenderView(void* view);
    bool bMaster() const;
    void setbMaster(bool master);
    bool bProjector() const;
    void setbProjector(bool projector);
    bool bBuzy() const;
    void setBuzy(bool buzy);
    bool bCurrentTerminal() const;
    void setCurrentTerminal(bool current);
    QString pic() const;
    void setPic(const QString& pic);
    QString uId() const;
    void setUId(const QString& uid);
    int speakLevel() const;
    void setSpeakLevel(int level);

private:
    // Stays 0 until set; ConferenceMirror treats ids below 1 as no terminal.
    int m_termId = 0;
    QString m_nickName;
    // A fresh terminal reports no microphone at all, rather than muted or unmuted.
    eMicState m_muteState = eMicState_NoExist;
    bool m_bCameraOn = false;
    bool m_bHandUp = false;
    // Stored as a plain pointer that this class never frees, so every copy of a TerminalInfo
    // points at the same target.
    void* m_renderView = nullptr;
    bool m_bMaster = false;
    bool m_bProjector = false;
    bool m_bBuzy = false;
    bool m_bCurrentTerminal = false;
    QString m_pic;
    QString m_uId;
    int m_speakLevel = 0;
};

} // namespace VokPaas

Q_DECLARE_METATYPE(VokPaas::TerminalInfo)
