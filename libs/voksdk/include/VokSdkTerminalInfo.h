#pragma once

#include "voksdk_export.h"
#include "VokSdk.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// The engine's record of one terminal (VokEngine.h).
struct _VokTermInfo;

namespace Vok {

// One terminal of the conference as the SDK keeps it.
class VOKSDK_EXPORT VokSdkTerminalInfo
{
public:
    int termId() const { return m_termId; }
    VokSdk::eMicState muteState() const { return m_muteState; }
    bool isCameraOn() const { return m_isCameraOn; }
    bool isHandUp() const { return m_isHandUp; }
    bool isMaster() const { return m_isMaster; }
    bool isProjector() const { return m_isProjector; }
    bool isCurrentTerminal() const { return m_isCurrentTerminal; }
    QString nickName() const { return m_nickName; }
    QString pic() const { return m_pic; }
    QString uId() const { return m_uId; }
    int speakLevel() const { return m_speakLevel; }
    // Opaque to the library: a place for the user of the class to keep its view.
    void* renderView() const { return m_renderView; }
    void setRenderView(void* view) { m_renderView = view; }

    // Fills the fields an engine record carries. The record's text is either
    // "user id:nick name:picture" or a bare nick name. The master, projector and
    // current-terminal flags are left as they are.
    void fromUnderlieTerminalInfo(const _VokTermInfo* record);

protected:
    friend class VokSdk;
    friend class VokSdkInfo;
    friend class VokSdkUnderlie;

    void setTermId(int id) { m_termId = id; }
    void setMute(VokSdk::eMicState state) { m_muteState = state; }
    void setCameraon(bool on) { m_isCameraOn = on; }
    void setHandUp(bool up) { m_isHandUp = up; }
    void setMaster(bool master) { m_isMaster = master; }
    void setProjector(bool projector) { m_isProjector = projector; }
    void setCurrentTerminal(bool current) { m_isCurrentTerminal = current; }
    void setNickName(const QString& name) { m_nickName = name; }
    void setPic(const QString& pic) { m_pic = pic; }
    void setUid(const QString& uId) { m_uId = uId; }
    void setSpeakLevel(int level) { m_speakLevel = level; }
    // One state by its number; busy (7) and picture (8) are not kept.
    void setState(VokSdk::eTerminalState state, const QVariant& value);

private:
    int m_termId = 0;
    VokSdk::eMicState m_muteState = VokSdk::eMicUnMuted;
    bool m_isCameraOn = false;
    bool m_isHandUp = false;
    bool m_isMaster = false;
    bool m_isProjector = false;
    bool m_isCurrentTerminal = false;
    QString m_nickName;
    QString m_pic;
    QString m_uId;
    int m_speakLevel = 0;
    void* m_renderView = nullptr;
};

} // namespace Vok

Q_DECLARE_METATYPE(Vok::VokSdkTerminalInfo)
Q_DECLARE_METATYPE(QList<Vok::VokSdkTerminalInfo>)
