#pragma once

#include <QList>
#include <QString>

class QWidget;

// Finds widgets the way a user names what is on the screen: a path of object names
// "Window/child/grandchild", the first name among the top-level widgets, each next one
// among the descendants of the widget before. Where widgets share a name, a shown one
// is taken before a hidden one.
class WidgetFinder
{
public:
    static QWidget* find(const QString& path);
    // The top-level widgets that are shown, in the application's order.
    static QList<QWidget*> shownWindows();

private:
    static QWidget* preferShown(const QList<QWidget*>& candidates);
};
