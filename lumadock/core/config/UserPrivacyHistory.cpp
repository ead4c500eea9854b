/*
 * Maps the screen-name key to the "ScreenHistory/ScreenName" entry and passes fileName and text to
 * ConfigStore unchanged.
 */
#include "config/UserPrivacyHistory.h"

UserPrivacyHistory::UserPrivacyHistory(const QString& fileName, const QString& text,
                                       QObject* parent)
    : ConfigStore(fileName, text, {{eKey_ScreenName, QStringLiteral("ScreenHistory/ScreenName")}},
                  parent)
{
}
