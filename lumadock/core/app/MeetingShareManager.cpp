/*
 * An empty QObject that lives as a child of its parent.
 */
#include "app/MeetingShareManager.h"

MeetingShareManager::MeetingShareManager(QObject* parent)
    : QObject(parent)
{
}
