#pragma once

#include "app/DovLinkLeaveReceiver.h"

#include <QList>
#include <QWidget>

// A plain window in the place of one of the program's windows, named "window<type>", that
// records what it was told about a coming exit for a link.
class StandInWindow : public QWidget, public DovLinkLeaveReceiver
{
public:
    StandInWindow(int type, QWidget* parent);

    void setLeavingForLink(bool leaving) override;

    QList<bool> told;
};
