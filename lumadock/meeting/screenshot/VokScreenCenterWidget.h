#pragma once

#include <QImage>
#include <QLabel>
#include <QLine>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QTextEdit;

// The picture of a screenshot, on which the user draws in red: freehand lines, rectangles
// and ellipses dragged out with the mouse, and text notes (in text mode a click opens a
// small editor there, and the next click, or the end of marking, keeps its text as a note
// in the editor's place). One mode at a time, none at first.
class VokScreenCenterWidget : public QLabel
{
    Q_OBJECT

public:
    enum eMode { eMode_None, eMode_Pen, eMode_Rect, eMode_Ellipse, eMode_Text };

    struct TextNote
    {
        QString text;
        QRect rect;
    };

    explicit VokScreenCenterWidget(QWidget* parent = nullptr);

    void setCanvasSize(int width, int height);
    // The picture, stretched to the canvas; every drawing and note is dropped.
    void setScreenshot(const QPixmap& pixmap);
    // The canvas as drawn, picture and drawings, with a note still being typed kept first.
    QImage grabImage();
    // Ends marking and drops the picture and the notes; the other drawings stay.
    void stopMarking();
    void setTextMode();
    void setPenMode();
    void setRectMode();
    void setEllipseMode();
    // Keeps the editor's text as a note when there is one, and empties the editor, so
    // that no note is kept twice.
    void commitText();

    eMode mode() const;
    // Each drawing from the point where it started to the point where it ended.
    QList<QLine> penLines() const;
    QList<QLine> rectangles() const;
    QList<QLine> ellipses() const;
    QList<TextNote> textNotes() const;

    // The rectangle that two opposite corners span.
    static QRect spannedRect(const QPoint& a, const QPoint& b);

signals:
    void onDoubleClick();

public slots:
    void onTextChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click draws nothing and opens no note.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setMode(eMode mode);

    QPixmap m_picture;
    QSize m_canvasSize;
    QPoint m_start;
    QPoint m_end;
    bool m_pressed = false;
    eMode m_mode = eMode_None;
    QList<QLine> m_penLines;
    QList<QLine> m_rects;
    QList<QLine> m_ellipses;
    QList<TextNote> m_notes;
    QTextEdit* m_editor = nullptr;
};
