#pragma once

#include <QWidget>

// A plain window in the place of one of the program's windows, named "window<type>".
class StandInWindow : public QWidget
{
public:
    StandInWindow(int type, QWidget* parent);
};
