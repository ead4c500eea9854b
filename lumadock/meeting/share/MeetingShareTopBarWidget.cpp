#include "MeetingShareTopBarWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

MeetingShareTopBarWidget::MeetingShareTopBarWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    adjustSize();
    adjustSize();
    setFixedHeight(20);
    updateMask();
}

void MeetingShareTopBarWidget::setupUi()
{
    setObjectName(QStringLiteral("MeetingShareTopBarWidget"));
    setWindowTitle(tr("Form"));
    resize(400, 22);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumHeight(20);
    setMaximumHeight(22);

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_4"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(0);
    outer->addLayout(row);

    const auto framed = [this, row](const char* frameName, const char* layoutName,
                                    const char* labelName, const QString& text, QLabel** label) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QLatin1String(frameName));
        frame->setFixedHeight(20);
        auto* layout = new QHBoxLayout(frame);
        layout->setObjectName(QLatin1String(layoutName));
        layout->setSpacing(0);
        layout->setContentsMargins(30, 0, 30, 0);
        *label = new QLabel(text, frame);
        (*label)->setObjectName(QLatin1String(labelName));
        (*label)->setFixedHeight(20);
        layout->addWidget(*label);
        row->addWidget(frame);
        return frame;
    };
    m_screenFrame = framed("screenFrame", "horizontalLayout", "screenNameLabel",
                           QStringLiteral("33333"), &m_screenNameLabel);
    m_screenFrame->setFrameShape(QFrame::StyledPanel);
    m_screenFrame->setFrameShadow(QFrame::Raised);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::VLine);
    row->addWidget(m_line);

    m_speakingFrame = framed("speakingFrame", "horizontalLayout_2", "speakingLabel",
                             QStringLiteral("1"), &m_speakingLabel);
}

void MeetingShareTopBarWidget::setScreenText(const QString& text)
{
    fitText(m_screenNameLabel, m_screenFrame, text);
}

// Nobody speaking leaves the blanks: the speaking part, a dark block then, gives way.
void MeetingShareTopBarWidget::setSpeakingText(const QString& text)
{
    const bool speaking = !text.trimmed().isEmpty();
    m_line->setVisible(speaking);
    m_speakingFrame->setVisible(speaking);
    fitText(m_speakingLabel, m_speakingFrame, text);
}

// Square corners: the strip's mask is its frames' rectangles, so that it shows as painted
// without a compositing manager too.
void MeetingShareTopBarWidget::setFrameColor(const QString& color)
{
    // The colour comes at run time, so the rule is made here.
    setStyleSheet(QStringLiteral("QFrame#screenFrame{background-color: %1;}").arg(color));
}

// The strip takes the width its frames need, so that its owner can centre it.
void MeetingShareTopBarWidget::fitText(QLabel* label, QFrame* frame, const QString& text)
{
    label->setText(text);
    // Measured in the font the style sheets give it, beside the line in its width.
    ensurePolished();
    label->adjustSize();
    // The label's width plus the 60 of the margins.
    frame->setFixedWidth(label->width() + 60);
    layout()->activate();
    adjustSize();
    updateMask();
}

void MeetingShareTopBarWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void MeetingShareTopBarWidget::updateMask()
{
    QRegion region;
    for (QWidget* part : {static_cast<QWidget*>(m_screenFrame), static_cast<QWidget*>(m_line),
                          static_cast<QWidget*>(m_speakingFrame)}) {
        if (!part->isHidden())
            region += part->geometry();
    }
    setMask(region);
}
