#pragma once

#include <QObject>

// A place for the share overlay's shared controls; it holds none: the overlay keeps its
// controls itself.
class MeetingShareManager : public QObject
{
    Q_OBJECT

public:
    explicit MeetingShareManager(QObject* parent = nullptr);
};
