#pragma once

#include "share/MeetingShareBallWidget.h"
#include "share/MeetingShareWindow.h"
#include "share/MeetingShareWlg.h"

#include "TestServices.h"

#include "app/DovServices.h"
#include "app/DovWindowsManage.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <vector>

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

// A picture in I420 of one colour, as a projecting terminal sends it.
inline std::vector<unsigned char> solidI420(int width, int height, unsigned char y, unsigned char u,
                                            unsigned char v)
{
    const size_t luma = size_t(width) * size_t(height);
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    std::vector<unsigned char> picture(luma + 2 * chroma, y);
    std::fill(picture.begin() + long(luma), picture.begin() + long(luma + chroma), u);
    std::fill(picture.begin() + long(luma + chroma), picture.end(), v);
    return picture;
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
        TestServices::program().windows()->window(DovWindowsManage::eWindow_MeetingShare));
}
