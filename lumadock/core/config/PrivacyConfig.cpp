/*
 * Holds the invitation texts, the application id and three timings, each under an integer id.
 * Missing defaults are filled in every time the store is made, not only for a new file. inviteText
 * builds the invitation from the stored pieces and picks the closing piece by whether a password
 * is given.
 */
#include "config/PrivacyConfig.h"

#include <QVector>

namespace {

struct Initial
{
    int key;
    QVariant value;
};

// In the order the defaults are checked and written.
const QVector<Initial>& initialValues()
{
    // Built on the first call only. Each value's type, text or int, decides how writeDefaults
    // tests for a missing entry.
    static const QVector<Initial> values{
        {PrivacyConfig::eKey_InviteStr1, QStringLiteral("邀请您加入Lumadock室，请点击链接加入")},
        {PrivacyConfig::eKey_InviteStr2, QStringLiteral("\r\n您也可以直接输入投影幕名称")},
        {PrivacyConfig::eKey_InviteStr3, QStringLiteral("加入，观看密码")},
        {PrivacyConfig::eKey_InviteStr4, QStringLiteral("加入。")},
        {PrivacyConfig::eKey_WaitShareReplayTime, 20000},
        {PrivacyConfig::eKey_AppId, QStringLiteral("7c0e5a93d1b84f26a05e9c3b8d4f1a62")},
        {PrivacyConfig::eKey_CaptureInterval, 25},
        {PrivacyConfig::eKey_RestfulTimeout, 5000},
    };
    return values;
}

} // namespace

PrivacyConfig::PrivacyConfig(const QString& fileName, QObject* parent)
    : ConfigStore(fileName, QString(),
                  {{eKey_InviteStr1, QStringLiteral("Invite/str1")},
                   {eKey_InviteStr2, QStringLiteral("Invite/str2")},
                   {eKey_InviteStr3, QStringLiteral("Invite/str3")},
                   {eKey_InviteStr4, QStringLiteral("Invite/str4")},
                   {eKey_WaitShareReplayTime, QStringLiteral("share/waitShareReplayTime")},
                   {eKey_AppId, QStringLiteral("product/appid")},
                   {eKey_CaptureInterval, QStringLiteral("capture/interval")},
                   {eKey_RestfulTimeout, QStringLiteral("restful/timeout")}},
                  parent)
{
    // Runs every time, so values that were emptied or zeroed are restored at each start.
    writeDefaults();
}

QString PrivacyConfig::appId() const
{
    return value(eKey_AppId).toString();
}

int PrivacyConfig::captureInterval() const
{
    return value(eKey_CaptureInterval).toInt();
}

int PrivacyConfig::restfulTimeout() const
{
    return value(eKey_RestfulTimeout).toInt();
}

int PrivacyConfig::waitShareReplayTime() const
{
    return value(eKey_WaitShareReplayTime).toInt();
}

QString PrivacyConfig::inviteText(const QString& nickName, const QString& screenName,
                                  const QString& password, const QString& link) const
{
    const QString str1 = value(eKey_InviteStr1).toString();
    const QString str2 = value(eKey_InviteStr2).toString();
    // Without a password, str4 closes the text. For nick "Ann", screen "S1" and link "L" the
    // result is "【Ann】" + str1 + "L" + str2 + "【S1】" + str4.
    if (password.isEmpty()) {
        return QStringLiteral("【%1】%2%3%4【%5】%6")
            .arg(nickName, str1, link, str2, screenName, value(eKey_InviteStr4).toString());
    }
    // With a password, str3 follows the screen name and the password closes the text in 【】. The
    // multi-argument arg fills every place in one pass.
    return QStringLiteral("【%1】%2%3%4【%5】%6【%7】")
        .arg(nickName, str1, link, str2, screenName, value(eKey_InviteStr3).toString(), password);
}

void PrivacyConfig::writeDefaults()
{
    for (const Initial& initial : initialValues()) {
        const QVariant stored = value(initial.key);
        // A numeric entry counts as missing when it reads 0, which includes text that does not
        // parse: "abc" under capture/interval is rewritten to 25.
        const bool missing = initial.value.type() == QVariant::Int ? stored.toInt() == 0
                                                                   : stored.toString().isEmpty();
        if (missing)
            setValue(initial.key, initial.value);
    }
}
