/*
 * A QLineEdit without a context menu that can show a pixmap at its left. It uses a rounded default
 * style sheet unless another is given, and its focus and double-click overrides emit signals
 * around QLineEdit's own handling.
 */
#include "VokLineEditIcon.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace {
const QString kDefaultStyle = QStringLiteral(
    "QLineEdit{ border: 2px solid rgb(41, 57, 85); border-radius: 15px;  background: white;"
    "selection-background-color: green;font-size: 14px ; }                      "
    "QLineEdit:hover { border: 2px solid blue; }");
constexpr int kIconSize = 25;
}

VokLineEditIcon::VokLineEditIcon(QWidget* parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void VokLineEditIcon::setIcon(const QPixmap& pixmap)
{
    m_icon = pixmap;
    // Text starts at 33 because the icon sits at x 10 and is 25 wide, which leaves an 8-pixel gap.
    setTextMargins(33, 0, 0, 0);
    auto* label = new QLabel(this);
    // The icon is centred on the height at this moment: for a field 40 pixels high, y is (40 - 25)
    // / 2 = 7.
    label->setGeometry(10, (height() - kIconSize) / 2, kIconSize, kIconSize);
    label->setPixmap(m_icon);
    label->setCursor(Qt::PointingHandCursor);
    setLineIconStyle(QString());
}

void VokLineEditIcon::setLineIconStyle(const QString& style)
{
    setStyleSheet(style.isEmpty() ? kDefaultStyle : style);
}

void VokLineEditIcon::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit signal_focusIn();
}

void VokLineEditIcon::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit signal_focusOUt();
}

void VokLineEditIcon::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit signal_dbclicked();
    QLineEdit::mouseDoubleClickEvent(event);
}

void VokLineEditIcon::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it ends before QLineEdit paints; PE_Widget draws the
        // style-sheet background of the widget itself.
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QLineEdit::paintEvent(event);
}
