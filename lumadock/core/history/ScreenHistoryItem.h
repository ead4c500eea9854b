#pragma once

#include <QMetaType>
#include <QString>

class QDebug;

// One watched projection screen: the user who watched it, the screen's name and the nick
// name under which it was watched. Two items are equal when their names are equal
// (case-sensitive).
class ScreenHistoryItem
{
public:
    ScreenHistoryItem() = default;
    ScreenHistoryItem(int userId, const QString& name, const QString& nickName);

    int userId() const { return m_userId; }
    QString name() const { return m_name; }
    QString nickName() const { return m_nickName; }

    bool operator==(const ScreenHistoryItem& other) const;
    bool operator!=(const ScreenHistoryItem& other) const { return !(*this == other); }

private:
    int m_userId = 0;
    QString m_name;
    QString m_nickName;
};

// "id=<user id> ,name=<name> ,nickName=<nick name>"
QDebug operator<<(QDebug debug, const ScreenHistoryItem& item);

Q_DECLARE_METATYPE(ScreenHistoryItem)
