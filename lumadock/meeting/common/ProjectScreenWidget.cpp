/*
 * Builds the projection view's upper area in code: a centred screen-name row, a middle row with
 * the framed picture area and a full-screen button column, and a centred row naming who projects.
 * The picture is a separate GL render child of the picture area. placeRender sizes it to the space
 * left after the rows, margins, spacing and button column. Each show and resize reruns
 * adaptLayout, which rescales margins and the button to the current size and re-places the render.
 * A resize also restyles the user-name line, whose font size depends on the height.
 */
#include "ProjectScreenWidget.h"

#include "ConferenceScreenWidget.h"
#include "VokGLVideoRender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFullHeight = 414; // below it the texts are set smaller

// A share of a length taken half up.
int roundedShare(int length, double share)
{
    // Adding 0.5 before truncating rounds half up for non-negative values: 1000 * 0.05 gives 50,
    // and 1000 * 0.197 gives 197.
    return int(length * share + 0.5);
}

// A row as high as its label and its margins, which the render window's placing counts.
QHBoxLayout* centredLabelRow(const char* objectName, QLabel* label)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(objectName));
    // These 3-pixel top and bottom margins are part of what nameRowsHeight subtracts from the
    // picture's height.
    row->setContentsMargins(0, 3, 0, 3);
    row->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(label);
    row->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

} // namespace

ProjectScreenWidget::ProjectScreenWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    // Part of the view's window: the picture moves, stacks and hides with it.
    m_render = new Vok::VokGLVideoRender(m_renderWidget);
    // Mouse events pass through the picture to the widgets beneath it.
    m_render->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_fullScreen, &QToolButton::clicked, this, [this] {
        // After setFullScreenEnabled(false) the click is swallowed, although the button itself
        // stays clickable.
        if (m_fullScreenEnabled)
            emit signal_fullScreen();
    });
    // Starts with an empty, grey user line so the label has its style before any name arrives; the
    // height is 414 here, so the font is 14px.
    setUserName(QString(), false);
    setFocusPolicy(Qt::ClickFocus);
}

ProjectScreenWidget::~ProjectScreenWidget()
{
    delete m_render;
}

void ProjectScreenWidget::setupUi()
{
    setObjectName(QStringLiteral("ProjectScreenWidget"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    resize(1000, kFullHeight);
    setMinimumSize(0, 0);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_projectionScreenName = new QLabel(tr("...的投影幕"), this);
    m_projectionScreenName->setObjectName(QStringLiteral("projectionScreenName"));
    m_horizontalLayout = centredLabelRow("horizontalLayout", m_projectionScreenName);
    mainLayout->addLayout(m_horizontalLayout);

    auto* midLayout = new QHBoxLayout();
    m_midLayout = midLayout;
    midLayout->setObjectName(QStringLiteral("midLayout"));
    midLayout->setSpacing(28);
    // These starting margins and this spacing equal what adaptLayout computes for a width of 1000:
    // 197, 119 and 28.
    midLayout->setContentsMargins(197, 0, 119, 0);
    m_centerWidget = new ConferenceScreenWidget(this);
    auto* centerLayout = new QVBoxLayout(m_centerWidget);
    m_centerLayout = centerLayout;
    centerLayout->setObjectName(QStringLiteral("centerLayout"));
    centerLayout->setContentsMargins(30, 42, 30, 21);
    m_renderWidget = new QWidget(m_centerWidget);
    m_renderWidget->setObjectName(QStringLiteral("renderWidget"));
    centerLayout->addWidget(m_renderWidget);
    midLayout->addWidget(m_centerWidget, 1);

    auto* fullscreenLayout = new QVBoxLayout();
    fullscreenLayout->setObjectName(QStringLiteral("fullscreenLayout"));
    fullscreenLayout->addItem(
        new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_fullLabel = new QLabel(this);
    m_fullLabel->setObjectName(QStringLiteral("fullLabel"));
    m_fullLabel->setMinimumWidth(50);
    fullscreenLayout->addWidget(m_fullLabel);
    m_fullScreen = new QToolButton(this);
    m_fullScreen->setObjectName(QStringLiteral("fullScreen"));
    m_fullScreen->setFixedSize(50, 50);
    m_fullScreen->setIconSize(QSize(50, 50));
    m_fullScreen->setAutoRaise(true);
    m_fullScreen->setToolTip(tr("全屏"));
    fullscreenLayout->addWidget(m_fullScreen);
    midLayout->addLayout(fullscreenLayout);
    mainLayout->addLayout(midLayout);

    m_projectionUserName = new QLabel(tr("...正在投影"), this);
    m_projectionUserName->setObjectName(QStringLiteral("projectionUserName"));
    m_horizontalLayout2 = centredLabelRow("horizontalLayout_2", m_projectionUserName);
    mainLayout->addLayout(m_horizontalLayout2);
}

void ProjectScreenWidget::setScreenName(const QString& name)
{
    m_projectionScreenName->setText(name);
}

void ProjectScreenWidget::setUserName(const QString& text, bool highlighted)
{
    m_projectionUserName->setText(text);
    m_userNameHighlighted = highlighted;
    const QString colour = highlighted ? QStringLiteral("#ef812e") : QStringLiteral("#6f7475");
    const QString size = height() >= kFullHeight ? QStringLiteral("14px") : QStringLiteral("12px");
    m_projectionUserName->setStyleSheet(
        QStringLiteral("QLabel#projectionUserName{color:%1;font: %2 Microsoft YaHei;}")
            .arg(colour, size));
}

void ProjectScreenWidget::setFullScreenEnabled(bool enabled)
{
    m_fullScreenEnabled = enabled;
}

void ProjectScreenWidget::setFullScreenButtonVisible(bool visible)
{
    m_fullScreen->setVisible(visible);
}

void ProjectScreenWidget::showPicture(bool show)
{
    if (show) {
        m_renderWidget->show();
        // A minimised render is restored as well, and in either case it is repainted so the
        // picture reappears at once.
        if (!m_render->isVisible() || m_render->isMinimized()) {
            m_render->showNormal();
            m_render->repaint();
        }
    } else {
        m_renderWidget->hide();
        if (m_render->isVisible())
            m_render->hide();
    }
}

Vok::VokGLVideoRender* ProjectScreenWidget::render() const
{
    return m_render;
}

// Height of the two name rows with their margins.
int ProjectScreenWidget::nameRowsHeight() const
{
    const QMargins top = m_horizontalLayout->contentsMargins();
    const QMargins bottom = m_horizontalLayout2->contentsMargins();
    // Uses size hints, so the result is the rows' natural height even before the layout has placed
    // them.
    return m_projectionScreenName->sizeHint().height() + top.top() + top.bottom()
           + m_projectionUserName->sizeHint().height() + bottom.top() + bottom.bottom();
}

void ProjectScreenWidget::placeRender(const QPoint& globalTopLeft)
{
    // Stored so that adaptLayout can re-place the render after a resize without the owner calling
    // again.
    m_globalTopLeft = globalTopLeft;
    const QMargins mid = m_midLayout->contentsMargins();
    const QMargins center = m_centerLayout->contentsMargins();
    // The full-screen label column's width stands for the button, since adaptLayout keeps them
    // equal. With width 1000, a label of 50, middle margins of 197 and 119, spacing of 28 and
    // centre margins of 30 each, the render is 546 wide.
    const int renderWidth = width() - m_fullLabel->width() - mid.left() - mid.right()
                            - center.left() - center.right() - m_midLayout->spacing();
    const int renderHeight = height() - nameRowsHeight() - mid.top() - mid.bottom() - center.top()
                             - center.bottom();
    // The picture area's corner in the view is where the render lies in its window.
    m_render->setGeometry(0, 0, qMax(0, renderWidth), qMax(0, renderHeight));
}

// Scales the margins, the button and the picture frame with the view's size.
void ProjectScreenWidget::adaptLayout()
{
    const int w = width();
    const int h = height();
    // The screen name is restyled to 12px only when the view is below the full height.
    if (h < kFullHeight)
        m_projectionScreenName->setStyleSheet(QStringLiteral(
            "QLabel#projectionScreenName{color: #b4bbc2;;font:12px Microsoft YaHei;}"));

    // The button, its label column, and the middle row's margins and spacing all scale with the
    // width. At 1000 they come to 50, 197, 119 and 28, the values setupUi starts with.
    const int button = roundedShare(w, 0.05);
    m_fullScreen->setFixedSize(button, button);
    m_fullScreen->setIconSize(QSize(button, button));
    m_fullLabel->setFixedWidth(button);

    const int left = roundedShare(w, 0.197);
    const int right = roundedShare(w, 0.119);
    const int spacing = roundedShare(w, 0.028);
    m_midLayout->setContentsMargins(left, 0, right, 0);
    m_midLayout->setSpacing(spacing);

    // This is the width the middle row leaves for the framed area; at width 1000 it is 1000 - 197
    // - 119 - 28 - 50 = 606.
    const int freeWidth = w - left - right - spacing - button;
    const int freeHeight = h - nameRowsHeight();
    // The frame's inner margins are fixed fractions of the free width and height, truncated to
    // whole pixels.
    const int side = int(freeWidth * 0.0495049504950495);
    m_centerLayout->setContentsMargins(side, int(freeHeight * 0.11666666666666667), side,
                                       int(freeHeight * 0.058333333333333334));
    // The margins just set change the picture area, so the render is resized from the stored
    // position.
    placeRender(m_globalTopLeft);
}

void ProjectScreenWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    adaptLayout();
}

void ProjectScreenWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // showEvent does not show the picture again; only showPicture(true) brings it back.
    m_renderWidget->hide();
    m_render->hide();
}

void ProjectScreenWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The line's font follows the height; restyled first, so the layout counts its height.
    setUserName(m_projectionUserName->text(), m_userNameHighlighted);
    adaptLayout();
}
