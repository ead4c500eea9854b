#pragma once

#include "vokgui_export.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;

// Slim title strip of a pop-up: a centred title and a small close button over a
// stretched background picture.
class VOKGUI_EXPORT VokPopTopBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VokPopTopBarWidget(QWidget* parent = nullptr);

    void setTitleText(const QString& text);
    // An empty style restores the default one.
    void setTitleStyleSheet(const QString& style);
    void setCloseBtnStyleSheet(const QString& style);

signals:
    void signal_close();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeBtn = nullptr;
};
