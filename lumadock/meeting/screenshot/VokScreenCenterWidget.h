#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRect>

class QTextEdit;

// The picture of a screenshot, on which the user writes red text notes: in text mode a
// click opens a small editor there, and the next click (or the end of marking) keeps its
// text as a note in the editor's place.
class VokScreenCenterWidget : public QLabel
{
    Q_OBJECT

public:
    struct TextNote
    {
        QString text;
        QRect rect;
    };

    explicit VokScreenCenterWidget(QWidget* parent = nullptr);

    void setCanvasSize(int width, int height);
    // The picture, stretched to the canvas; the notes are dropped.
    void setScreenshot(const QPixmap& pixmap);
    // The canvas as drawn, picture and notes, with a note still being typed kept first.
    QImage grabImage();
    // Ends marking and drops the picture and the notes.
    void stopMarking();
    void setTextMode();
    // Keeps the editor's text as a note when there is one, and empties the editor, so
    // that no note is kept twice.
    void commitText();

    QList<TextNote> textNotes() const;
    bool isTextMode() const;

public slots:
    void onTextChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    QSize m_canvasSize;
    bool m_textMode = false;
    QList<TextNote> m_notes;
    QTextEdit* m_editor = nullptr;
};
