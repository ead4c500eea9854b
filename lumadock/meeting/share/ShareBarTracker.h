#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class MeetingShareBallWidget;
class MeetingShareWlg;

// The share bar beside the floating ball: placed next to the ball, opened while the
// pointer is on the ball, and hidden a while after the pointer left the ball or the bar,
// unless it came to the bar in time, whatever tool is chosen: it comes back from the ball.
// It watches the pointer over both.
class ShareBarTracker : public QObject
{
    Q_OBJECT

public:
    ShareBarTracker(MeetingShareBallWidget* ball, MeetingShareWlg* bar, QObject* parent);

    // Where the bar opens next to the ball: below it when there is room, above it
    // otherwise, and beside it, vertically centred, when there is room for neither.
    static QRect barGeometry(const QRect& ball, const QSize& bar, const QSize& desktop);

    void placeBar();
    // How long the bar stays after the pointer left the ball or the bar.
    void setHideInterval(int ms);
    void hideBar();
    // A click on the ball opens the bar next to it; a drag closes it.
    void toggleBar(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MeetingShareBallWidget* m_ball;
    MeetingShareWlg* m_bar;
    QTimer m_hideTimer{this};
};
