#pragma once

#include "vokgui_export.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QMovie;

// The program's short-lived message bubble: a background picture, an icon or an
// animation and one line of text, centred on a point and hidden again by a timer.
// The static operations work on one process-wide bubble made on first use: an ordinary
// window kept on top, or, shown while layers of an overlay show (VokOverlayLayer), which the
// program stacks above every window a manager keeps, a layer itself, raised above them.
class VOKGUI_EXPORT VokShowTipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VokShowTipWidget(QWidget* parent = nullptr);
    ~VokShowTipWidget() override;

    static void showTip(const QString& text, const QPoint& centre, int ms,
                        const QString& background, const QPixmap& icon);
    // The bubble takes ownership of the movie and deletes it when another tip
    // replaces it.
    static void showMovieTip(const QString& text, const QPoint& centre, int ms,
                             const QString& background, QMovie* movie);
    static void hideTip();
    // The process-wide bubble; null before the first tip.
    static VokShowTipWidget* bubble();

    void setTextInfo(const QString& text);
    void setTextInfo(const QString& text, int ms);
    void setBackground(const QString& path);
    void setIcon(const QPixmap& pixmap);
    void setMovie(QMovie* movie);

public slots:
    void slot_TimerShowTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static VokShowTipWidget* prepare(const QString& text, int ms, const QString& background);
    static void place(VokShowTipWidget* tip, const QPoint& centre);
    // The bubble, shown as a layer, stays on as a managed window once no other layer shows.
    static void leaveLayers();
    void setupUi();
    void clearMovie();
    // The background picture's shape, at the bubble's size, as its mask.
    void updateMask();

    static VokShowTipWidget* m_showTipWidget;

    QLabel* m_iconLabel = nullptr;
    QLabel* m_label = nullptr;
    QTimer m_timer{this};
    QPixmap m_background;
};
