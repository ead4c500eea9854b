#pragma once

#include <QWidget>

// The about tab of the settings dialog: an empty page.
class DovAbout : public QWidget
{
    Q_OBJECT

public:
    explicit DovAbout(QWidget* parent = nullptr);
};
