#pragma once

#include "vokgui_export.h"

#include <QLineEdit>
#include <QPixmap>

// Rounded text field with an icon at its left; no context menu. Reports focus
// changes and double clicks.
class VOKGUI_EXPORT VokLineEditIcon : public QLineEdit
{
    Q_OBJECT

public:
    explicit VokLineEditIcon(QWidget* parent = nullptr);

    void setIcon(const QPixmap& pixmap);
    // An empty style restores the default rounded look.
    void setLineIconStyle(const QString& style);

signals:
    void signal_focusIn();
    void signal_focusOUt();
    void signal_dbclicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_icon;
};
