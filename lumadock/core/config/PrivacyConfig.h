#pragma once

#include "config/ConfigStore.h"

// PrivacyConfig.ini: the pieces of the meeting invitation, the application id presented to
// the meeting service and three timing values. Every start fills in a value that is empty
// (texts) or 0 (numbers) with its initial value, so an emptied value heals itself.
class PrivacyConfig : public ConfigStore
{
    Q_OBJECT

public:
    enum eKey {
        eKey_InviteStr1 = 0,
        eKey_InviteStr2 = 1,
        eKey_InviteStr3 = 2,
        eKey_InviteStr4 = 3,
        eKey_WaitShareReplayTime = 4,
        eKey_AppId = 5,
        eKey_CaptureInterval = 6,
        eKey_RestfulTimeout = 7,
    };
    Q_ENUM(eKey)

    explicit PrivacyConfig(const QString& fileName, QObject* parent = nullptr);

    QString appId() const;
    int captureInterval() const;
    int restfulTimeout() const;
    int waitShareReplayTime() const;

    // The invitation: the nickname and the screen name in 【】, the file's texts around the
    // link, and the watch password in 【】 when there is one. The arguments are placed as
    // they stand, even when they hold "%1" and the like.
    QString inviteText(const QString& nickName, const QString& screenName, const QString& password,
                       const QString& link) const;

protected:
    void writeDefaults() override;
};
