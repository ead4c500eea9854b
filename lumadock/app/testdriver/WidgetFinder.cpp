/*
 * Resolves slash-separated object-name paths for the test driver. The first name picks a top-level
 * widget, and each later name a descendant of the previous match at any depth. At every level a
 * shown widget is preferred over a hidden one with the same name.
 */
#include "WidgetFinder.h"

#include <QApplication>
#include <QWidget>

QWidget* WidgetFinder::preferShown(const QList<QWidget*>& candidates)
{
    for (QWidget* widget : candidates) {
        if (widget->isVisible())
            return widget;
    }
    // A hidden match is returned only when no candidate is visible. In that case the first one
    // found is used.
    return candidates.isEmpty() ? nullptr : candidates.first();
}

QWidget* WidgetFinder::find(const QString& path)
{
    const QStringList names = path.split(QLatin1Char('/'));
    // An empty path, or one with an empty part such as "a//b" or "a/", finds nothing.
    if (names.contains(QString()))
        return nullptr;
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == names.first())
            windows.append(widget);
    }
    QWidget* found = preferShown(windows);
    for (int i = 1; found && i < names.size(); ++i)
        found = preferShown(found->findChildren<QWidget*>(names.at(i)));
    return found;
}

QList<QWidget*> WidgetFinder::shownWindows()
{
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown.append(widget);
    }
    return shown;
}
