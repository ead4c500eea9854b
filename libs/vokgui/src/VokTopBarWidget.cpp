/*
 * Builds a custom title bar in code: an icon label, a title label, and a row of setting, quit,
 * minimize and close buttons in a three-column grid. Dragging on the bar with the left button
 * moves every registered buddy widget by the pointer's offset. The minimize and close buttons act
 * on those buddies before emitting their own signals. Button flags pick subsets of the four
 * buttons through buttonsOf() for visibility, style, size and icon changes. The background is
 * painted either from a pixmap or as horizontal colour bands from a colour table; the pixmap is
 * loaded from resources on first paint unless one was given.
 */
#include "VokTopBarWidget.h"

#include "VokPartVisibility.h"
#include "VokResourcePixmap.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QSize kButtonSize(28, 41);
const QString kToolButtonStyle = QStringLiteral(
    "QToolButton:pressed{border:0px;}\nQToolButton:hover{border:0px;}");

// A negative value keeps that side's current margin. For example, setMargin(layout, 36, 0, 0, -1)
// leaves the bottom margin as it was.
void setMargin(QLayout* layout, int left, int top, int right, int bottom)
{
    QMargins m = layout->contentsMargins();
    if (left >= 0)
        m.setLeft(left);
    if (top >= 0)
        m.setTop(top);
    if (right >= 0)
        m.setRight(right);
    if (bottom >= 0)
        m.setBottom(bottom);
    layout->setContentsMargins(m);
}

} // namespace

VokTopBarWidget::VokTopBarWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    // m_quitBtn exists only after setupUi(), so this connect must follow it. The quit button has
    // no on_..._clicked slot, so its click reaches signal_quit only through this line.
    connect(m_quitBtn, &QPushButton::clicked, this, &VokTopBarWidget::signal_quit);
}

VokTopBarWidget::~VokTopBarWidget() = default;

QToolButton* VokTopBarWidget::makeToolButton(const QString& objectName, const QString& iconName,
                                             const QString& styleSheet)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setFixedSize(kButtonSize);
    // Pictures through the cache are decoded once for every title bar of the program.
    QIcon icon;
    // The Normal/Off state shows the _normal picture and Selected/On shows the _press picture. For
    // example, iconName "min" loads ":/image/topBar/min_normal.png".
    icon.addPixmap(
        VokResourcePixmap::load(QStringLiteral(":/image/topBar/%1_normal.png").arg(iconName)),
        QIcon::Normal, QIcon::Off);
    icon.addPixmap(
        VokResourcePixmap::load(QStringLiteral(":/image/topBar/%1_press.png").arg(iconName)),
        QIcon::Selected, QIcon::On);
    button->setIcon(icon);
    // The icon size equals the fixed button size, so the picture fills the whole button.
    button->setIconSize(kButtonSize);
    button->setAutoRaise(true);
    button->setStyleSheet(styleSheet);
    return button;
}

void VokTopBarWidget::setupUi()
{
    setObjectName(QStringLiteral("VokTopBarWidget"));
    resize(669, 91);
    setWindowTitle(QStringLiteral("Form"));

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setHorizontalSpacing(0);
    setMargin(m_gridLayout, 36, 0, 0, -1);

    m_iconLayout = new QVBoxLayout();
    m_iconLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_iconLayout->setSpacing(0);
    m_labelIcon = new QLabel(this);
    m_labelIcon->setObjectName(QStringLiteral("labelIcon"));
    // Equal minimum and maximum widths of 45 pin the icon column, while its height follows the
    // row.
    m_labelIcon->setMinimumSize(45, 0);
    m_labelIcon->setMaximumSize(45, QWIDGETSIZE_MAX);
    m_iconLayout->addWidget(m_labelIcon);
    m_gridLayout->addLayout(m_iconLayout, 0, 0);

    m_titleLayout = new QVBoxLayout();
    m_titleLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    setMargin(m_titleLayout, 20, -1, -1, -1);
    m_labelTitle = new QLabel(this);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    // Expanding vertically lets the title take the height left above the spacer added below it.
    m_labelTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QPalette palette;
    const QColor text(235, 235, 235);
    const QColor fill(71, 87, 139);
    const QColor disabled(120, 120, 120);
    // Active and Inactive get the same light text on the blue fill, so the title keeps its colours
    // when the window loses focus. All four roles turn grey only in the Disabled group.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, fill);
        palette.setColor(group, QPalette::Base, fill);
        palette.setColor(group, QPalette::Window, fill);
    }
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(QPalette::Disabled, role, disabled);
    m_labelTitle->setPalette(palette);
    m_labelTitle->setFrameShadow(QFrame::Raised);
    m_titleLayout->addWidget(m_labelTitle);
    m_titleLayout->addItem(new QSpacerItem(40, 2, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_gridLayout->addLayout(m_titleLayout, 0, 1);

    auto* buttonColumn = new QVBoxLayout();
    buttonColumn->setObjectName(QStringLiteral("verticalLayout"));
    m_toolBarLayout = new QHBoxLayout();
    m_toolBarLayout->setObjectName(QStringLiteral("toolBarLayout"));
    m_toolBarLayout->setSpacing(10);
    setMargin(m_toolBarLayout, -1, -1, 24, -1);

    m_toolBtnSetting = makeToolButton(QStringLiteral("toolBtnSetting"), QStringLiteral("setting"),
                                      kToolButtonStyle);
    m_quitBtn = new QPushButton(this);
    m_quitBtn->setObjectName(QStringLiteral("quitBtn"));
    // The quit button's 41-pixel height matches the tool buttons' kButtonSize height; its width
    // may range from 28 to 30.
    m_quitBtn->setMinimumSize(28, 41);
    m_quitBtn->setMaximumSize(30, 41);
    m_quitBtn->setStyleSheet(
        QStringLiteral("QPushButton{background-color: rgb(34, 41, 60);color:#ffffff;}"));
    m_quitBtn->setFlat(true);
    m_quitBtn->setText(tr("注销"));
    m_toolBtnMinimine = makeToolButton(QStringLiteral("toolBtnMinimine"), QStringLiteral("min"),
                                       kToolButtonStyle + QLatin1Char('\n'));
    m_toolBtnMinimine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_toolBtnClose = makeToolButton(QStringLiteral("toolBtnClose"), QStringLiteral("close"),
                                    kToolButtonStyle);

    // The order of insertion is the left-to-right order of the row.
    m_toolBarLayout->addWidget(m_toolBtnSetting);
    m_toolBarLayout->addWidget(m_quitBtn);
    m_toolBarLayout->addWidget(m_toolBtnMinimine);
    m_toolBarLayout->addWidget(m_toolBtnClose);
    buttonColumn->addLayout(m_toolBarLayout);
    // The expanding spacer below the row keeps the buttons at the top of their grid column.
    buttonColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_gridLayout->addLayout(buttonColumn, 0, 2);

    // This wires the on_<objectName>_clicked slots below to the buttons by object name. Renaming
    // an object such as "toolBtnClose" silently disconnects its slot.
    QMetaObject::connectSlotsByName(this);
}

QList<QAbstractButton*> VokTopBarWidget::buttonsOf(eButtonFlags flags) const
{
    // The list always comes in setting, minimize, close, quit order, whatever order the flags were
    // combined in. Empty flags give an empty list, so the setters below then change nothing.
    QList<QAbstractButton*> buttons;
    if (flags.testFlag(SettingButton))
        buttons << m_toolBtnSetting;
    if (flags.testFlag(MinimizeButton))
        buttons << m_toolBtnMinimine;
    if (flags.testFlag(CloseButton))
        buttons << m_toolBtnClose;
    if (flags.testFlag(QuitButton))
        buttons << m_quitBtn;
    return buttons;
}

void VokTopBarWidget::addBuddyWidget(QWidget* widget, bool closeBuddies)
{
    // Null widgets and duplicates are not added. m_closeBuddies is overwritten on every call, even
    // when no widget was added, so the last call decides for all buddies.
    if (widget && !m_buddies.contains(widget))
        m_buddies.append(widget);
    m_closeBuddies = closeBuddies;
}

void VokTopBarWidget::setButtonFlags(eButtonFlags flags)
{
    // Each button is shown or hidden on its own, and a flag left unset hides its button.
    VokPartVisibility::setVisible(m_toolBtnSetting, flags.testFlag(SettingButton));
    VokPartVisibility::setVisible(m_toolBtnMinimine, flags.testFlag(MinimizeButton));
    VokPartVisibility::setVisible(m_toolBtnClose, flags.testFlag(CloseButton));
    VokPartVisibility::setVisible(m_quitBtn, flags.testFlag(QuitButton));
}

void VokTopBarWidget::setBtnStyleSheet(eButtonFlags flags, const QString& styleSheet)
{
    for (QAbstractButton* button : buttonsOf(flags))
        button->setStyleSheet(styleSheet);
}

void VokTopBarWidget::setButtonFixedSize(eButtonFlags flags, const QSize& size)
{
    for (QAbstractButton* button : buttonsOf(flags))
        button->setFixedSize(size);
}

void VokTopBarWidget::setButtonIcon(eButtonFlags flags, const QIcon& icon)
{
    for (QAbstractButton* button : buttonsOf(flags))
        button->setIcon(icon);
}

void VokTopBarWidget::setQuitBtnHide(bool visible)
{
    VokPartVisibility::setVisible(m_quitBtn, visible);
}

void VokTopBarWidget::setTitle(const QString& text)
{
    m_labelTitle->setText(text);
}

void VokTopBarWidget::setIcon(const QPixmap& pixmap)
{
    m_labelIcon->setPixmap(pixmap);
}

void VokTopBarWidget::setIconWidth(int width)
{
    m_labelIcon->setFixedWidth(width);
}

void VokTopBarWidget::setIconLeftMargin(int margin)
{
    setMargin(m_gridLayout, margin, -1, -1, -1);
}

void VokTopBarWidget::setIconTopMargin(int margin)
{
    setMargin(m_iconLayout, -1, margin, -1, -1);
}

void VokTopBarWidget::setTitleLeftMargin(int margin)
{
    setMargin(m_titleLayout, margin, -1, -1, -1);
}

void VokTopBarWidget::setTitleTopMargin(int margin)
{
    setMargin(m_titleLayout, -1, margin, -1, -1);
}

void VokTopBarWidget::setButtonsTopMargin(int margin)
{
    setMargin(m_toolBarLayout, -1, margin, -1, -1);
}

void VokTopBarWidget::setToolBarrightMargin(int margin)
{
    setMargin(m_toolBarLayout, -1, -1, margin, -1);
}

void VokTopBarWidget::setToolBarSpace(int space)
{
    m_toolBarLayout->setSpacing(space);
}

void VokTopBarWidget::setBackgroundMode(BackgroundMode mode)
{
    // An unchanged mode skips the repaint.
    if (mode == m_backgroundMode)
        return;
    m_backgroundMode = mode;
    update();
}

void VokTopBarWidget::setBackgroundPixmap(const QPixmap& pixmap)
{
    m_background = pixmap;
    // Marking the pixmap as given keeps paintEvent from loading the default resource over it. A
    // null pixmap also counts as given, and then PixmapBackground paints nothing.
    m_backgroundGiven = true;
    repaint();
}

void VokTopBarWidget::setColorTable(const ColorTable& table)
{
    if (table == m_colorTable)
        return;
    m_colorTable = table;
    update();
}

void VokTopBarWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The default background is loaded on the first paint only, and only when no pixmap was set
    // before it.
    if (!m_backgroundGiven) {
        m_background = VokResourcePixmap::load(QStringLiteral(":/image/topBar/background.png"));
        m_backgroundGiven = true;
    }
    if (m_backgroundMode == PixmapBackground) {
        if (m_background.isNull())
            return;
        painter.save();
        // The pixmap is stretched without keeping its aspect ratio; a 100x50 picture on a 669x91
        // bar is drawn at 669x91.
        painter.drawPixmap(
            0, 0, m_background.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.restore();
    } else if (m_backgroundMode == ColorTableBackground) {
        // Each band is a height and a fill, stacked downward from the top. For example, bands (30,
        // a) and (61, b) fill rows 0-29 and 30-90. The loop stops once the next band's top lies
        // below the widget.
        int top = 0;
        for (const auto& band : m_colorTable) {
            if (top > height())
                break;
            painter.fillRect(0, top, width(), band.first, band.second);
            top += band.first;
        }
    }
}

void VokTopBarWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only the left button starts a drag; m_pressPos is the point in the bar where it began.
        m_pressed = true;
        m_pressPos = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void VokTopBarWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed) {
        // The offset is measured in the bar's own coordinates. If the bar sits inside a buddy that
        // moves, the pointer returns to m_pressPos relative to the bar after each move, so each
        // event adds only the new motion.
        const QPoint offset = event->pos() - m_pressPos;
        // QPointer entries become null once their widget is destroyed, so deleted buddies are
        // skipped instead of dereferenced.
        for (const QPointer<QWidget>& buddy : qAsConst(m_buddies)) {
            if (buddy)
                buddy->move(buddy->pos() + offset);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void VokTopBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the left button ends the drag, so later moves without a press shift nothing.
    if (m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        m_pressPos = event->pos();
    }
    QWidget::mouseReleaseEvent(event);
}

void VokTopBarWidget::on_toolBtnSetting_clicked(bool)
{
    emit signal_setting();
}

void VokTopBarWidget::on_toolBtnClose_clicked(bool)
{
    // Buddies are closed only if the last addBuddyWidget call passed true. signal_close is emitted
    // either way.
    if (m_closeBuddies) {
        for (const QPointer<QWidget>& buddy : qAsConst(m_buddies)) {
            if (buddy)
                buddy->close();
        }
    }
    emit signal_close();
}

void VokTopBarWidget::on_toolBtnMinimine_clicked(bool)
{
    // Unlike close, minimize always applies to every live buddy.
    for (const QPointer<QWidget>& buddy : qAsConst(m_buddies)) {
        if (buddy)
            buddy->showMinimized();
    }
    emit signal_minimine();
}
