/*
 * Turns a widget into JSON facts for the test driver. describe gathers identity, visibility,
 * enablement, screen geometry, exposure, focus and window id, then addText adds what the widget's
 * kind shows; describeWindow gives a shorter record for a top-level window. Geometry always comes
 * from screenRect through rectArray as a global [x, y, width, height] array. picture renders the
 * widget's own painting, and pixel reads one colour from that rendering.
 */
#include "WidgetReader.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace {

QJsonArray rectArray(const QRect& rect)
{
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect screenRect(const QWidget* widget)
{
    // Only the origin is mapped to the screen; the size stays the widget's own. A child at (10,
    // 20) in a window whose origin is at (100, 200) gives [110, 220, w, h].
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

void WidgetReader::addText(QWidget* widget, QJsonObject* state)
{
    QJsonObject& out = *state;
    // The first cast that matches decides the fields, and a widget of none of these kinds gets no
    // text fields at all.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        out[QStringLiteral("text")] = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        out[QStringLiteral("text")] = button->text();
        out[QStringLiteral("checked")] = button->isChecked();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Any echo mode other than Normal, including one that shows text while editing, is
        // reported only as a password field.
        if (edit->echoMode() == QLineEdit::Normal)
            out[QStringLiteral("text")] = edit->text();
        else
            out[QStringLiteral("password")] = true;
        // The length is written in every echo mode, so a test can check that typing reached a
        // password field without seeing its content.
        out[QStringLiteral("textLength")] = edit->text().size();
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        out[QStringLiteral("text")] = text->toPlainText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        out[QStringLiteral("text")] = plain->toPlainText();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        out[QStringLiteral("text")] = combo->currentText();
        out[QStringLiteral("index")] = combo->currentIndex();
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        out[QStringLiteral("items")] = items;
    } else if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
        out[QStringLiteral("index")] = stack->currentIndex();
        if (stack->currentWidget())
            out[QStringLiteral("current")] = stack->currentWidget()->objectName();
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        out[QStringLiteral("index")] = tabs->currentIndex();
        if (tabs->currentWidget())
            out[QStringLiteral("current")] = tabs->currentWidget()->objectName();
    }
}

QJsonObject WidgetReader::describe(QWidget* widget)
{
    QJsonObject state{
        {QStringLiteral("found"), true},
        {QStringLiteral("name"), widget->objectName()},
        {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
        {QStringLiteral("shown"), widget->isVisible()},
        {QStringLiteral("enabled"), widget->isEnabled()},
        {QStringLiteral("geometry"), rectArray(screenRect(widget))},
    };
    // Whether the X server shows the widget's window now, so that its pixels may be read and
    // a user can reach it.
    const QWindow* handle = widget->window()->windowHandle();
    // A widget whose window has no native handle yet is reported as not exposed.
    state[QStringLiteral("exposed")] = handle && handle->isExposed();
    // Where the keys go: the widget takes them in its window, which has them from the server.
    state[QStringLiteral("focus")] = widget->hasFocus();
    state[QStringLiteral("active")] = widget->isActiveWindow();
    if (widget->isWindow()) {
        state[QStringLiteral("title")] = widget->windowTitle();
        // Its native id, for input through the X server.
        if (handle)
            state[QStringLiteral("window")] = QString::number(handle->winId());
    }
    addText(widget, &state);
    return state;
}

QJsonObject WidgetReader::describeWindow(QWidget* window)
{
    QJsonObject description{
        {QStringLiteral("name"), window->objectName()},
        {QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className())},
        {QStringLiteral("title"), window->windowTitle()},
        {QStringLiteral("geometry"), rectArray(screenRect(window))},
    };
    // The id is written as a decimal string, so a 64-bit value is not rounded the way a JSON
    // number, a double, would be.
    if (const QWindow* handle = window->windowHandle())
        description[QStringLiteral("window")] = QString::number(handle->winId());
    return description;
}

QImage WidgetReader::picture(QWidget* widget)
{
    return widget->grab().toImage();
}

QString WidgetReader::pixel(QWidget* widget, const QPoint& point)
{
    if (!widget->rect().contains(point))
        return QString();
    const QImage image = picture(widget);
    // grab renders at the device pixel ratio, so the point is scaled by image size over widget
    // size: at ratio 2 a 100-wide widget gives a 200-wide image, and x = 30 becomes 60. The
    // divisor is at least 1.
    const QPoint scaled(point.x() * image.width() / qMax(1, widget->width()),
                        point.y() * image.height() / qMax(1, widget->height()));
    // Rounding or a null grab can still land outside the image, so the scaled point is checked
    // again.
    if (!image.valid(scaled))
        return QString();
    return QColor(image.pixel(scaled)).name();
}
