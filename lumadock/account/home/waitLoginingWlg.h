#pragma once

#include <QWidget>

// The page shown while a login request runs: an animation and "conneting...".
class waitLoginingWlg : public QWidget
{
    Q_OBJECT

public:
    explicit waitLoginingWlg(QWidget* parent = nullptr);
};
