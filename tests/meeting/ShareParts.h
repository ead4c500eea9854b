#pragma once

#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareWindow.h"
#include "share/MeetingShareWlg.h"

#include "app/DovServices.h"
#include "app/DovWindowsManage.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QWidget>

// The overlay's windows are separate top-level widgets: the first (or every) one of a
// kind, optionally of an object name.
template <class T> QList<T*> shareWindows(const QString& objectName = QString())
{
    QList<T*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<T*>(window)) {
            if (objectName.isEmpty() || window->objectName() == objectName)
                found << typed;
        }
    }
    return found;
}

template <class T> T* shareWindow(const QString& objectName = QString())
{
    const QList<T*> found = shareWindows<T>(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

// The text of the visible tip bubble of that kind, empty when none shows.
template <class T> QString shownTip()
{
    for (T* tip : shareWindows<T>()) {
        if (tip->isVisible())
            return tip->template findChild<QLabel*>(QStringLiteral("label"))->text();
    }
    return QString();
}

inline MeetingShareWlg* shareBar()
{
    return shareWindow<MeetingShareWlg>(QStringLiteral("MeetingShareWld"));
}

inline MeetingShareBallWidget* shareBall()
{
    return shareWindow<MeetingShareBallWidget>(QStringLiteral("MeetingShareBallWidget"));
}

// The share overlay the program's window manager holds; null when its windows are stand-ins.
inline MeetingShareWindow* shareOverlay()
{
    return qobject_cast<MeetingShareWindow*>(
        DovServices().windows()->window(DovWindowsManage::eWindow_MeetingShare));
}
