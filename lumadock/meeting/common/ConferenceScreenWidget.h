#pragma once

#include <QWidget>

// The frame around the projected picture; paints the background and border its style
// sheet gives it.
class ConferenceScreenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ConferenceScreenWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
