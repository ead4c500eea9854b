/*
 * Holds a screen's user id, name and nick name; equality looks at the name alone, and the debug
 * form prints all three fields.
 */
#include "history/ScreenHistoryItem.h"

#include <QDebug>

ScreenHistoryItem::ScreenHistoryItem(int userId, const QString& name, const QString& nickName)
    : m_userId(userId)
    , m_name(name)
    , m_nickName(nickName)
{
}

bool ScreenHistoryItem::operator==(const ScreenHistoryItem& other) const
{
    return m_name == other.m_name;
}

QDebug operator<<(QDebug debug, const ScreenHistoryItem& item)
{
    // The saver restores the stream's spacing and quoting after the item.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "id=" << item.userId() << " ,name=" << item.name()
                              << " ,nickName=" << item.nickName();
    return debug;
}
