#pragma once

#include <QWidget>

class QLabel;

// A picture at its own size on a transparent background.
class IconWidget : public QWidget
{
    Q_OBJECT

public:
    explicit IconWidget(QWidget* parent = nullptr);

    // An empty name shows the program's icon.
    void setPicture(const QString& fileName);

private:
    QLabel* m_label = nullptr;
};
