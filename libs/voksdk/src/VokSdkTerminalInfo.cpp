/*
 * Fills a terminal record from the engine's record and applies single state changes to it. The
 * engine's name text is split on ':' into user id, nick name and picture. Role flags are never set
 * by the conversion.
 */
#include "VokSdkTerminalInfo.h"

#include "VokEngine.h"

#include <QStringList>

namespace Vok {

void VokSdkTerminalInfo::fromUnderlieTerminalInfo(const _VokTermInfo* record)
{
    // A null record leaves every field as it was.
    if (record == nullptr)
        return;
    m_termId = record->termId;
    m_isCameraOn = record->isCameraOn != 0;
    m_isHandUp = record->isHandUp != 0;
    m_muteState = record->isMuted != 0 ? VokSdk::eMicMuted : VokSdk::eMicUnMuted;
    // The speaking level restarts at 0 with each fresh record.
    m_speakLevel = 0;

    // The text field may come without its terminating zero: never read past it. Terminals
    // send their names as UTF-8.
    const int length = int(qstrnlen(record->name, sizeof(record->name)));
    const QStringList parts = QString::fromUtf8(record->name, length).split(QLatin1Char(':'));
    // A bare name sets only the nick name; user id and picture keep their earlier values.
    if (parts.size() == 1) {
        m_nickName = parts.front();
        return;
    }
    // Missing parts come back empty. Example: "42:Ann" gives user id "42", nick "Ann" and picture
    // "".
    m_uId = parts.value(0);
    m_nickName = parts.value(1);
    m_pic = parts.value(2);
}

void VokSdkTerminalInfo::setState(VokSdk::eTerminalState state, const QVariant& value)
{
    switch (state) {
    case VokSdk::eTerminalMic: {
        bool ok = false;
        const int mic = value.toInt(&ok);
        // A value that does not convert, or lies outside eMicNoExist..eMicUnMuted, leaves the mute
        // state unchanged.
        if (ok && mic >= VokSdk::eMicNoExist && mic <= VokSdk::eMicUnMuted)
            m_muteState = static_cast<VokSdk::eMicState>(mic);
        break;
    }
    case VokSdk::eTerminalSpeakLevel:
        m_speakLevel = value.toInt();
        break;
    case VokSdk::eTerminalCamera:
        m_isCameraOn = value.toBool();
        break;
    case VokSdk::eTerminalHandUp:
        m_isHandUp = value.toBool();
        break;
    case VokSdk::eTerminalNickName:
        m_nickName = value.toString();
        break;
    case VokSdk::eTerminalMaster:
        m_isMaster = value.toBool();
        break;
    case VokSdk::eTerminalProjector:
        m_isProjector = value.toBool();
        break;
    case VokSdk::eTerminalBusy:
    // Busy and picture changes are not stored in the record.
    case VokSdk::eTerminalPicture:
        break;
    }
}

} // namespace Vok
