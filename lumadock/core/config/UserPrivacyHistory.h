#pragma once

#include "config/ConfigStore.h"

// Watched screen names under "ScreenHistory/ScreenName", in the ini file and sub-folder it
// is given. A new file stays empty.
class UserPrivacyHistory : public ConfigStore
{
    Q_OBJECT

public:
    enum eKey { eKey_ScreenName = 0 };
    Q_ENUM(eKey)

    UserPrivacyHistory(const QString& fileName, const QString& text, QObject* parent = nullptr);
};
