#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The screen-name strip of the share overlay, hung at the top of the desktop: the name of
// the projected screen (or a pause notice) in a coloured frame and, beside it while
// somebody speaks, who is speaking. Each frame is as wide as its text plus 60. Only the
// frames shown take up the desktop; the rest of the window is left out of it.
class MeetingShareTopBarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingShareTopBarWidget(QWidget* parent = nullptr);

    void setScreenText(const QString& text);
    void setSpeakingText(const QString& text);
    // The screen frame's background colour.
    void setFrameColor(const QString& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void fitText(QLabel* label, QFrame* frame, const QString& text);
    void updateMask();

    QFrame* m_screenFrame = nullptr;
    QLabel* m_screenNameLabel = nullptr;
    QFrame* m_line = nullptr;
    QFrame* m_speakingFrame = nullptr;
    QLabel* m_speakingLabel = nullptr;
};
