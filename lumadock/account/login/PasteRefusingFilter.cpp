/*
 * Blocks pasting into one text field by filtering the field's own events before it handles them.
 */
#include "PasteRefusingFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>

PasteRefusingFilter::PasteRefusingFilter(QObject* field)
    : QObject(field)
{
    field->installEventFilter(this);
}

bool PasteRefusingFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so the field never sees it; every other event goes
    // through unchanged.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return true;
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true;
    return QObject::eventFilter(watched, event);
}
