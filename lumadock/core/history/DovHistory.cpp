/*
 * Creates the ApplicationHistory store as a child, so it is deleted with this object.
 */
#include "history/DovHistory.h"

#include "config/ApplicationHistory.h"

DovHistory::DovHistory(QObject* parent)
    : QObject(parent)
    , m_applicationHistory(new ApplicationHistory(QStringLiteral("ApplicationHistory.ini"), this))
{
}

ApplicationHistory* DovHistory::applicationHistory() const
{
    return m_applicationHistory;
}
