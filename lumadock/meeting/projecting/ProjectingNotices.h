#pragma once

#include <QString>

class QWidget;

// What the in-meeting window tells the user in passing: timed tips centred on the window,
// and the warning box of a meeting request that failed, whose text the failure's code
// chooses (DovErrorText). A box waits for the user without blocking whoever reported the
// failure.
class ProjectingNotices
{
public:
    explicit ProjectingNotices(QWidget* window);

    void showTip(const QString& text) const;
    // The warning for a VokPaas::eMeetingError code; other codes warn of nothing.
    void warn(int code);

private:
    QWidget* m_window;
};
