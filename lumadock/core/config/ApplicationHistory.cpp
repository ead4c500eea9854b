/*
 * Stores the last login user as a list of four texts under one key, converts between that list and
 * LoginUserHistory by position, and gives a new file a default record.
 */
#include "config/ApplicationHistory.h"

#include "Log4Qt/Logger.h"
#include "VokLogManage.h"

const char* const ApplicationHistory::LoginUserHistory::kPasswordPlaceholder = "password";

QStringList ApplicationHistory::LoginUserHistory::toStringList() const
{
    // The order here fixes the indices that fromStringList reads back. The password's place gets
    // the placeholder, not the member.
    return {userId, name, QString::fromLatin1(kPasswordPlaceholder), icon};
}

void ApplicationHistory::LoginUserHistory::fromStringList(const QStringList& list)
{
    if (list.count() != 4) {
        Vok::VokLogManage::instance()->moduleLogger(7)->debug(
            QStringLiteral("ApplicationHistory::LoginUserHistory fromStringList count error ")
            + list.join(QLatin1Char(',')));
        return;
    }
    userId = list.at(0);
    name = list.at(1);
    password = list.at(2);
    icon = list.at(3);
}

ApplicationHistory::ApplicationHistory(const QString& fileName, QObject* parent)
    : ConfigStore(fileName, QStringLiteral("History"),
                  {{eKey_LoginUser, QStringLiteral("userList/LoginUser")}}, parent)
{
    // An existing file keeps its history; only a missing file is seeded.
    if (!exists())
        writeDefaults();
}

void ApplicationHistory::writeDefaults()
{
    setValue(eKey_LoginUser, LoginUserHistory().toStringList());
}
