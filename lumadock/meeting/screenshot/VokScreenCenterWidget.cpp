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
    m_editor->resize(60, 40);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, Qt::red);
    m_editor->setPalette(palette);
    m_editor->setStyleSheet(
        QStringLiteral("QTextEdit{ border: 1px solid #dadada; }QTextEdit{font-family:'Microsoft "
                       "YaHei'; font-size:14px;color:#ff0000;}"));
    m_editor->hide();
    connect(m_editor, &QTextEdit::textChanged, this, &VokScreenCenterWidget::onTextChanged);
    setMouseTracking(true);
}

void VokScreenCenterWidget::setCanvasSize(int width, int height)
{
    m_canvasSize = QSize(width, height);
    setFixedSize(m_canvasSize);
}

void VokScreenCenterWidget::setScreenshot(const QPixmap& pixmap)
{
    m_picture = pixmap.isNull()
                    ? QPixmap()
                    : pixmap.scaled(m_canvasSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_notes.clear();
    m_editor->clear();
    m_editor->hide();
    update();
}

// A note being typed is kept, and the editor itself is not part of the picture.
QImage VokScreenCenterWidget::grabImage()
{
    commitText();
    m_editor->hide();
    return grab().toImage();
}

void VokScreenCenterWidget::stopMarking()
{
    m_textMode = false;
    setCursor(Qt::ArrowCursor);
    m_editor->hide();
    m_picture = QPixmap();
    m_notes.clear();
    repaint();
}

void VokScreenCenterWidget::setTextMode()
{
    commitText();
    m_textMode = true;
    m_editor->hide();
}

void VokScreenCenterWidget::commitText()
{
    if (!m_textMode || m_editor->toPlainText().isEmpty())
        return;
    const QRect place = m_editor->geometry();
    m_notes.append({m_editor->toPlainText(), QRect(QPoint(place.left(), place.top()),
                                                   QPoint(place.left() + place.width() - 1,
                                                          place.top() + place.height() - 1))});
    m_editor->clear();
    update();
}

QList<VokScreenCenterWidget::TextNote> VokScreenCenterWidget::textNotes() const
{
    return m_notes;
}

bool VokScreenCenterWidget::isTextMode() const
{
    return m_textMode;
}

void VokScreenCenterWidget::onTextChanged()
{
    const int length = m_editor->toPlainText().length();
    if (length < 10)
        m_editor->resize((length * 5 + 25) * 2, 40);
    else
        m_editor->resize(length * 15 + 20, int(m_editor->document()->size().height() + 10));
}

void VokScreenCenterWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_textMode) {
        commitText();
        m_editor->move(event->pos());
        m_editor->show();
        m_editor->clear();
        m_editor->setFocus();
    }
}

void VokScreenCenterWidget::mouseMoveEvent(QMouseEvent*)
{
    if (m_textMode)
        setCursor(Qt::CrossCursor);
}

void VokScreenCenterWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    painter.setFont(font);
    for (const TextNote& note : qAsConst(m_notes))
        painter.drawText(note.rect, Qt::TextWrapAnywhere, note.text);
}
