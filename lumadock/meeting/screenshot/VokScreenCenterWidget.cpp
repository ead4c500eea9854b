/*
 * A label that paints its own picture and red drawings: mouse press, move and release build
 * freehand segments, rectangles and ellipses from m_start and m_end according to the mode, and
 * text mode places a QTextEdit child where the user clicked. commitText turns the editor's text
 * into a note at the editor's rectangle; setMode, grabImage and the next press in text mode call
 * it, so typed text is kept. paintEvent draws the picture first, then pen lines, rectangles,
 * ellipses, notes and the shape being dragged. setScreenshot resets everything, while stopMarking
 * resets only the mode, the picture and the notes.
 */
#include "VokScreenCenterWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

VokScreenCenterWidget::VokScreenCenterWidget(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("VokScreenCenterWidget"));
    m_editor = new QTextEdit(this);
    m_editor->setObjectName(QStringLiteral("noteEditor"));
    // The starting size only; onTextChanged resizes the editor as text is typed.
    m_editor->resize(60, 40);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, Qt::red);
    m_editor->setPalette(palette);
    m_editor->hide();
    connect(m_editor, &QTextEdit::textChanged, this, &VokScreenCenterWidget::onTextChanged);
    // Move events arrive with no button held too, so the cursor turns to a cross as soon as the
    // pointer is over the canvas in a drawing mode.
    setMouseTracking(true);
}

void VokScreenCenterWidget::setCanvasSize(int width, int height)
{
    m_canvasSize = QSize(width, height);
    setFixedSize(m_canvasSize);
}

void VokScreenCenterWidget::setScreenshot(const QPixmap& pixmap)
{
    // Scaled to the canvas's own pixels, so that it fills the canvas on a scaled screen too,
    // whatever the pixels per point of the screen it came from.
    const qreal ratio = devicePixelRatioF();
    // The target is the canvas size in device pixels: a 1266x748 canvas at ratio 1.5 gives
    // 1899x1122, which the ratio set below paints back as 1266x748 points.
    m_picture = pixmap.isNull() ? QPixmap()
                                : pixmap.scaled(m_canvasSize * ratio, Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation);
    m_picture.setDevicePixelRatio(ratio);
    m_penLines.clear();
    m_rects.clear();
    m_ellipses.clear();
    m_notes.clear();
    m_editor->clear();
    m_editor->hide();
    m_start = QPoint();
    m_end = QPoint();
    update();
}

// A note being typed is kept, and the editor itself is not part of the picture.
QImage VokScreenCenterWidget::grabImage()
{
    // commitText acts only in text mode, so in other modes this just hides the editor.
    commitText();
    m_editor->hide();
    return grab().toImage();
}

void VokScreenCenterWidget::stopMarking()
{
    // A drag in progress is abandoned, so no half-drawn shape is painted.
    m_pressed = false;
    m_mode = eMode_None;
    setCursor(Qt::ArrowCursor);
    m_editor->hide();
    m_picture = QPixmap();
    m_notes.clear();
    repaint();
}

void VokScreenCenterWidget::setMode(eMode mode)
{
    // The note is kept before the mode changes, because commitText does nothing once the mode is
    // no longer text.
    commitText();
    m_mode = mode;
    m_editor->hide();
}

void VokScreenCenterWidget::setTextMode()
{
    setMode(eMode_Text);
}

void VokScreenCenterWidget::setPenMode()
{
    setMode(eMode_Pen);
}

void VokScreenCenterWidget::setRectMode()
{
    setMode(eMode_Rect);
}

void VokScreenCenterWidget::setEllipseMode()
{
    setMode(eMode_Ellipse);
}

void VokScreenCenterWidget::commitText()
{
    if (m_mode != eMode_Text || m_editor->toPlainText().isEmpty())
        return;
    const QRect place = m_editor->geometry();
    m_notes.append({m_editor->toPlainText(), QRect(QPoint(place.left(), place.top()),
                                                   QPoint(place.left() + place.width() - 1,
                                                          place.top() + place.height() - 1))});
    m_editor->clear();
    update();
}

VokScreenCenterWidget::eMode VokScreenCenterWidget::mode() const
{
    return m_mode;
}

QList<QLine> VokScreenCenterWidget::penLines() const
{
    return m_penLines;
}

QList<QLine> VokScreenCenterWidget::rectangles() const
{
    return m_rects;
}

QList<QLine> VokScreenCenterWidget::ellipses() const
{
    return m_ellipses;
}

QList<VokScreenCenterWidget::TextNote> VokScreenCenterWidget::textNotes() const
{
    return m_notes;
}

QRect VokScreenCenterWidget::spannedRect(const QPoint& a, const QPoint& b)
{
    // Width and height are plain differences, so (10,40) and (30,20) give x 10, y 20, 20 by 20.
    return QRect(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qAbs(a.x() - b.x()), qAbs(a.y() - b.y()));
}

void VokScreenCenterWidget::onTextChanged()
{
    const int length = m_editor->toPlainText().length();
    // Below 10 characters only the width grows, 4 characters giving 90; from 10 on it is
    // length*15+20, 170 for 10, and the height follows the document plus 10.
    if (length < 10)
        m_editor->resize((length * 5 + 25) * 2, 40);
    else
        m_editor->resize(length * 15 + 20, int(m_editor->document()->size().height() + 10));
}

void VokScreenCenterWidget::mousePressEvent(QMouseEvent* event)
{
    m_start = event->pos();
    m_end = m_start;
    m_pressed = true;
    // Every press records the start point, whatever the mode; in text mode the previous note is
    // kept before the editor moves to the click.
    if (m_mode == eMode_Text) {
        commitText();
        m_editor->move(event->pos());
        m_editor->show();
        m_editor->clear();
        m_editor->setFocus();
    }
}

// A freehand line grows by one segment per move; a rectangle or an ellipse follows the
// pointer until the button is released.
void VokScreenCenterWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_mode != eMode_None)
        setCursor(Qt::CrossCursor);
    if (m_pressed) {
        if (m_mode == eMode_Pen) {
            m_end = event->pos();
            // Each segment starts where the last ended, so the freehand line stays joined.
            m_penLines.append(QLine(m_start, m_end));
            m_start = m_end;
        } else if (m_mode == eMode_Rect || m_mode == eMode_Ellipse) {
            m_end = event->pos();
        }
    }
    update();
}

void VokScreenCenterWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    if (m_mode == eMode_Rect || m_mode == eMode_Ellipse) {
        // The drag is stored as its two corners and turned into a shape only when painted; a click
        // with no movement stores a shape of zero size.
        m_end = event->pos();
        (m_mode == eMode_Rect ? m_rects : m_ellipses).append(QLine(m_start, m_end));
    }
    update();
}

// QWidget's default passes a double click on as a press, which would start a shape or move the
// editor, so it is left empty.
void VokScreenCenterWidget::mouseDoubleClickEvent(QMouseEvent*) { }

void VokScreenCenterWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The picture carries the canvas's pixel ratio, so it lands on the canvas in points.
    painter.drawPixmap(0, 0, m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    painter.setFont(font);
    for (const QLine& line : qAsConst(m_penLines))
        painter.drawLine(line);
    for (const QLine& rect : qAsConst(m_rects))
        painter.drawRect(spannedRect(rect.p1(), rect.p2()));
    for (const QLine& ellipse : qAsConst(m_ellipses))
        painter.drawEllipse(spannedRect(ellipse.p1(), ellipse.p2()));
    for (const TextNote& note : qAsConst(m_notes))
        painter.drawText(note.rect, Qt::TextWrapAnywhere, note.text);
    // The shape still being dragged is drawn on top of the stored drawings until release adds it
    // to its list.
    if (m_pressed && m_mode == eMode_Rect)
        painter.drawRect(spannedRect(m_start, m_end));
    else if (m_pressed && m_mode == eMode_Ellipse)
        painter.drawEllipse(spannedRect(m_start, m_end));
}
