#include "WidgetLook.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace WidgetLook {

// The parts inside take the look again too: rules may select them by the look of the
// part they are in.
void set(QWidget* widget, const char* look)
{
    widget->setProperty("look", QString::fromLatin1(look));
    QList<QWidget*> parts{widget};
    parts += widget->findChildren<QWidget*>();
    for (QWidget* part : parts) {
        part->style()->unpolish(part);
        part->style()->polish(part);
        part->update();
    }
}

QString of(const QWidget* widget)
{
    return widget->property("look").toString();
}

} // namespace WidgetLook
