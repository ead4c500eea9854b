/*
 * Builds and drives the participant arc: eight fixed tiles placed from a 1000-wide design table,
 * two arrows, four page markers in a bottom frame, a projector picture with an animated overlay
 * and a speaker line. Paging flows from setTerminalCount to setPageCount to setCurrentPage to
 * refreshMarkers, and m_forceRefresh lets each later step redraw even when its own input is
 * unchanged. Tile, marker and arrow clicks come back through slots that map the sender to an index
 * and re-emit them as this widget's signals, all gated by m_interactive. Each resize rescales the
 * tiles, frames, buttons and pictures from the same design tables through placeScaled.
 */
#include "ParticipantsListWidget.h"

#include "app/DovSingletonManage.h"
#include "look/WidgetLook.h"

#include "VokLog.h"
#include "VokPartVisibility.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QSpacerItem>
#include <QStyleOption>
#include <QToolButton>

#include <cmath>

namespace {

// Width and height that the resize factors divide by; placeScaled multiplies every design
// coordinate below by width / 1000 and height / 327.
constexpr int kDesignWidth = 1000;
constexpr int kDesignHeight = 327; // the resize scale; the surface itself is 328 high
// Size of the marker window: at most four page markers show, and setCurrentPage moves the window
// so the current page stays reachable.
constexpr int kMarkerCount = 4;

// Where each tile of the arc lies on the design surface.
const QPoint kTilePositions[ParticipantsListWidget::kSlotCount] = {
    {72, 97}, {183, 146}, {292, 175}, {402, 185}, {511, 185}, {621, 175}, {731, 146}, {842, 97}};
// Object names per slot in arc order; the same index picks the position in kTilePositions and the
// widget in m_tiles.
const char* const kTileNames[ParticipantsListWidget::kSlotCount] = {
    "itemFirst", "itemSecond", "itemThird",   "itemFourth",
    "itemFifth", "itemSixth",  "itemSeventh", "itemEighth"};
const char* const kMarkerNames[kMarkerCount] = {"pageFirst", "pageSecond", "pageThird",
                                                "pageFourth"};

const QSize kTileSize(84, 108);
const QSize kArrowSize(28, 28);
const QSize kMarkerSize(28, 6);
// Only the top-left corners of the arrow rectangles are used, as positions; the arrow size comes
// from kArrowSize.
const QRect kLeftPage(23, 125, 28, 28);
const QRect kRightPage(949, 125, 28, 28);
// The marker frame and the speaker frame sit side by side along the bottom and together span the
// full design width (561 + 439 = 1000).
const QRect kFrame(0, 308, 561, 19);
const QRect kFrame2(561, 301, 439, 26);
const QRect kProjector(410, 47, 190, 78);
// A 6 x 4 overlay for the movie, inside the lower part of the projector rectangle.
const QRect kMovie(512, 115, 6, 4);
const QMargins kMarkerMargins(0, 0, 0, 10);
const QMargins kSpeakerMargins(0, 0, 10, 10);

const QString kSelectedMarker = QStringLiteral(":/image/image/page_selected.png");
const QString kUnselectedMarker = QStringLiteral(":/image/image/page_unselect.png");

// Adds a 1-pixel sunken horizontal rule across the full design width at y; the rule is kept in no
// member, so placeScaled never moves or stretches it.
QFrame* newLine(QWidget* parent, const char* objectName, int y)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(objectName));
    line->setGeometry(0, y, 1000, 1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The three scaling helpers truncate each product toward zero, e.g. 84 * 0.8 = 67.2 becomes 67.
QMargins scaledMargins(const QMargins& margins, double sx, double sy)
{
    return QMargins(int(margins.left() * sx), int(margins.top() * sy), int(margins.right() * sx),
                    int(margins.bottom() * sy));
}

QPoint scaledPoint(const QPoint& point, double sx, double sy)
{
    return QPoint(int(point.x() * sx), int(point.y() * sy));
}

QSize scaledSize(const QSize& size, double sx, double sy)
{
    return QSize(int(size.width() * sx), int(size.height() * sy));
}

} // namespace

ParticipantsListWidget::ParticipantsListWidget(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
{
    setupUi();

    // Index 7 (kTileCount) is the last tile created and becomes the invite tile;
    // slot_onParticipantClicked turns clicks on it into signal_inviteClick.
    ParticipantsWidget* invite = m_tiles.at(kTileCount);
    invite->setForm(ParticipantsWidget::InviteForm);
    invite->setToolTip(tr("邀请其他人观看投影"));

    m_projector->setScaledContents(true);
    m_movieLabel->setScaledContents(true);
    // The movie is parented to its label, so it lives as long as the label; it runs from the start
    // and setProjectMovieRunning toggles it later.
    m_movie = new QMovie(QStringLiteral(":/image/image/project_flash.gif"), QByteArray(),
                         m_movieLabel);
    m_movieLabel->setMovie(m_movie);
    m_movie->start();

    // Markers start hidden; setPageCount(4) then goes through refreshMarkers, which shows all four
    // with marker 0 selected, the left arrow disabled and the right one enabled.
    for (QToolButton* marker : qAsConst(m_markers))
        marker->hide();
    setPageCount(4, false);
    setCurrentPage(0, true);
    refreshMarkers(0);
    // Presses on the projector picture are caught in eventFilter, as a QLabel has no clicked
    // signal.
    m_projector->installEventFilter(this);

    // Markers and both arrows share one slot, which tells them apart by sender.
    for (QToolButton* button : qAsConst(m_markers))
        connect(button, &QToolButton::clicked, this, &ParticipantsListWidget::slot_onChangePage);
    connect(m_leftPage, &QToolButton::clicked, this, &ParticipantsListWidget::slot_onChangePage);
    connect(m_rightPage, &QToolButton::clicked, this, &ParticipantsListWidget::slot_onChangePage);
    for (ParticipantsWidget* tile : qAsConst(m_tiles)) {
        connect(tile, &ParticipantsWidget::signal_doubleClicked, this,
                &ParticipantsListWidget::slot_onParticipantDoubleClicked);
        connect(tile, &ParticipantsWidget::signal_clicked, this,
                &ParticipantsListWidget::slot_onParticipantClicked);
    }
}

// Flat auto-raise buttons whose icon fills the whole button; used for both arrows and markers.
QToolButton* ParticipantsListWidget::newPageButton(const char* objectName, const QSize& size)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setAutoRaise(true);
    return button;
}

void ParticipantsListWidget::setupUi()
{
    setObjectName(QStringLiteral("ParticipantsListWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1000, 328);

    // Tiles are created in design-table order, so m_tiles index, object name and arc position
    // always agree; the equal minimum and maximum fix the starting 84 x 108, which placeScaled
    // later replaces.
    for (int index = 0; index < kSlotCount; ++index) {
        auto* tile = new ParticipantsWidget(this);
        tile->setObjectName(QLatin1String(kTileNames[index]));
        tile->setMinimumSize(kTileSize);
        tile->setMaximumSize(kTileSize);
        tile->move(kTilePositions[index]);
        m_tiles.append(tile);
    }

    m_leftPage = newPageButton("leftPage", kArrowSize);
    m_leftPage->move(kLeftPage.topLeft());
    m_rightPage = newPageButton("rightPage", kArrowSize);
    m_rightPage->move(kRightPage.topLeft());

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setGeometry(kFrame);
    m_markerLayout = new QHBoxLayout(m_frame);
    m_markerLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_markerLayout->setContentsMargins(kMarkerMargins);
    // The expanding spacer pushes the markers to the right end of their frame.
    m_markerLayout->addItem(new QSpacerItem(426, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (const char* name : kMarkerNames) {
        QToolButton* marker = newPageButton(name, kMarkerSize);
        // Created with this widget as parent, each marker is moved into the frame whose layout
        // places it.
        marker->setParent(m_frame);
        marker->setPopupMode(QToolButton::DelayedPopup);
        m_markerLayout->addWidget(marker);
        m_markers.append(marker);
    }

    m_frame2 = new QFrame(this);
    m_frame2->setObjectName(QStringLiteral("frame_2"));
    m_frame2->setFrameShape(QFrame::NoFrame);
    m_frame2->setFrameShadow(QFrame::Raised);
    m_frame2->setGeometry(kFrame2);
    m_speakerLayout = new QHBoxLayout(m_frame2);
    m_speakerLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_speakerLayout->setContentsMargins(kSpeakerMargins);
    // The expanding spacer pushes the speaker label to the right end of the second frame.
    m_speakerLayout->addItem(
        new QSpacerItem(390, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_speaker = new QLabel(tr("is speaking..."), m_frame2);
    m_speaker->setObjectName(QStringLiteral("speaker"));
    m_speakerLayout->addWidget(m_speaker);

    m_projector = new QLabel(this);
    m_projector->setObjectName(QStringLiteral("projector"));
    m_projector->setGeometry(kProjector);
    m_projector->setPixmap(QPixmap(QStringLiteral(":/image/image/project.png")));
    m_projector->setToolTip(tr("将您的电脑屏幕投影给其他人观看"));

    m_movieLabel = new QLabel(this);
    m_movieLabel->setObjectName(QStringLiteral("movie"));
    m_movieLabel->setGeometry(kMovie);

    newLine(this, "bottomLine", 326);
    newLine(this, "topline", 0);
}

int ParticipantsListWidget::tileCount() const
{
    return kTileCount;
}

int ParticipantsListWidget::currentPage() const
{
    return m_currentPage;
}

int ParticipantsListWidget::pageCount() const
{
    return m_pageCount;
}

// Index of the first terminal on the current page, seven per page: page 2 starts at 14.
int ParticipantsListWidget::firstIndexOfPage() const
{
    return m_currentPage * kTileCount;
}

void ParticipantsListWidget::setTerminalCount(int count, bool notify)
{
    m_terminalCount = count;
    // Pages round up: 15 terminals give ceil(2.14) = 3 pages, 14 give 2, 0 give 0; the page count
    // is only touched when that result differs.
    const int pages = int(std::ceil(count / double(kTileCount)));
    if (pages != m_pageCount)
        setPageCount(pages, notify);
}

void ParticipantsListWidget::setPageCount(int pages, bool notify)
{
    if (pages == m_pageCount)
        return;
    m_pageCount = pages;
    // Arrows are hidden when there are zero or one pages.
    const bool arrows = pages != 0 && pages != 1;
    VokPartVisibility::setVisible(m_leftPage, arrows);
    VokPartVisibility::setVisible(m_rightPage, arrows);
    // Forcing makes setCurrentPage and refreshMarkers redraw even when the page stays put, so the
    // marker count and arrow states follow the new page count; the current page is pulled back to
    // the new last page, e.g. from page 4 to page 2 when pages drop to 3.
    m_forceRefresh = true;
    setCurrentPage(qMin(m_currentPage, pages - 1), notify);
    m_forceRefresh = false;
}

void ParticipantsListWidget::setCurrentPage(int page, bool notify)
{
    // Clamps to 0 through pageCount - 1, with 0 as the floor when there are no pages: page 9 with
    // 3 pages becomes 2, page -1 becomes 0.
    const int target = qMin(qMax(page, 0), qMax(m_pageCount - 1, 0));
    if (target == m_currentPage && !m_forceRefresh)
        return;
    m_currentPage = target;
    // Set so refreshMarkers redraws the selection and arrows even when the marker window does not
    // move.
    m_forceRefresh = true;

    // The window starting at m_firstMarkerPage covers four pages. Moving past its end jumps to the
    // block of four that holds the target (first 0, target 5 gives 4); moving before its start
    // makes the target the last marker (first 4, target 2 gives -1, clamped to 0 by
    // refreshMarkers).
    int start = m_firstMarkerPage;
    if (m_firstMarkerPage + kMarkerCount <= target)
        start = target / kMarkerCount * kMarkerCount;
    else if (m_firstMarkerPage > target)
        start = target - (kMarkerCount - 1);
    refreshMarkers(start);
    m_forceRefresh = false;
    if (notify)
        emit signal_currentPageChanged(m_currentPage);
}

// Shows the markers of the pages from start on, the current one selected, and enables
// the arrows that lead somewhere.
void ParticipantsListWidget::refreshMarkers(int start)
{
    // The window start is clamped to an existing page; an unchanged start without forcing leaves
    // the markers untouched.
    start = qBound(0, start, qMax(m_pageCount - 1, 0));
    if (start == m_firstMarkerPage && !m_forceRefresh)
        return;
    m_firstMarkerPage = start;

    const int remaining = m_pageCount - start;
    // Markers shown are the pages from start on, capped at four, e.g. 6 pages from start 4 show
    // two; a single remaining page shows none, and a negative remainder shows all four.
    const int shown = remaining < 0 ? kMarkerCount : remaining <= 1 ? 0 : qMin(remaining, 4);
    for (int index = 0; index < kMarkerCount; ++index)
        m_markers.at(index)->setVisible(index < shown);

    // Icons are redrawn when the current page lies in the window, its marker selected; when it
    // lies before the window, selected is negative and every marker shows unselected. Past the
    // window the icons stay as they were.
    const int selected = m_currentPage - start;
    if (m_currentPage < start || (selected >= 0 && selected < kMarkerCount)) {
        for (int index = 0; index < kMarkerCount; ++index)
            m_markers.at(index)->setIcon(
                QIcon(index == selected ? kSelectedMarker : kUnselectedMarker));
    }
    // Arrow enabling looks at the page only, not the window: left is off on page 0, right is off
    // on the last page.
    m_leftPage->setEnabled(m_currentPage != 0);
    m_rightPage->setEnabled(m_currentPage < m_pageCount - 1);
}

// Sets every paging field back to -1 without touching any widget, so the next setTerminalCount or
// setPageCount sees a change and redraws.
void ParticipantsListWidget::resetPaging()
{
    m_terminalCount = -1;
    m_pageCount = -1;
    m_currentPage = -1;
    m_firstMarkerPage = -1;
    m_forceRefresh = false;
}

ParticipantsWidget* ParticipantsListWidget::tile(int index) const
{
    // Bounds are checked against all eight tiles, so index 7 reaches the invite tile; any other
    // index gives null and the callers return without effect.
    return index >= 0 && index < m_tiles.size() ? m_tiles.at(index) : nullptr;
}

void ParticipantsListWidget::clearSlot(int index)
{
    ParticipantsWidget* tile = this->tile(index);
    if (!tile)
        return;
    // An emptied slot keeps only its background layer; its terminal id key becomes 0 and its nick
    // name empty.
    tile->setLayerVisible(ParticipantsWidget::BackgroundLayer, true);
    for (ParticipantsWidget::FeatureLayer layer :
         {ParticipantsWidget::UserImageLayer, ParticipantsWidget::VoiceLevelLayer,
          ParticipantsWidget::HostRingLayer, ParticipantsWidget::HostTagLayer,
          ParticipantsWidget::MicStateLayer, ParticipantsWidget::ProjectingLayer,
          ParticipantsWidget::NickNameLayer})
        tile->setLayerVisible(layer, false);
    tile->setData(ParticipantsWidget::TerminalIdKey, 0);
    tile->setData(ParticipantsWidget::NickNameKey, QString());
}

void ParticipantsListWidget::setNickName(int index, const QString& text)
{
    if (ParticipantsWidget* tile = this->tile(index)) {
        tile->setLayerVisible(ParticipantsWidget::NickNameLayer, true);
        tile->setLayerText(ParticipantsWidget::NickNameLayer, text);
    }
}

void ParticipantsListWidget::setMaster(int index, bool master)
{
    ParticipantsWidget* tile = this->tile(index);
    if (!tile)
        return;
    // The ring pixmap is loaded only when the tile becomes host; otherwise the tag text is
    // cleared.
    tile->setLayerVisible(ParticipantsWidget::HostRingLayer, master);
    if (master)
        tile->setLayerPixmap(ParticipantsWidget::HostRingLayer,
                             QPixmap(QStringLiteral(":/image/image/look_host_outer.png")));
    tile->setLayerText(ParticipantsWidget::HostTagLayer, master ? tr("(主持人)") : QString());
    tile->setHostStyle(master);
}

void ParticipantsListWidget::setProjector(int index, bool projector)
{
    ParticipantsWidget* tile = this->tile(index);
    if (!tile)
        return;
    tile->setLayerVisible(ParticipantsWidget::ProjectingLayer, projector);
    if (projector)
        tile->setLayerPixmap(ParticipantsWidget::ProjectingLayer,
                             QPixmap(QStringLiteral(":/image/image/projecting.png")));
}

void ParticipantsListWidget::setUserPicture(int index, const QPixmap& picture, bool visible)
{
    if (ParticipantsWidget* tile = this->tile(index)) {
        tile->setLayerVisible(ParticipantsWidget::UserImageLayer, visible);
        tile->setLayerPixmap(ParticipantsWidget::UserImageLayer, picture);
    }
}

void ParticipantsListWidget::setBackgroundPicture(int index, const QPixmap& picture, bool visible)
{
    if (ParticipantsWidget* tile = this->tile(index)) {
        tile->setLayerVisible(ParticipantsWidget::BackgroundLayer, visible);
        tile->setLayerPixmap(ParticipantsWidget::BackgroundLayer, picture);
    }
}

void ParticipantsListWidget::setMicState(int index, VokPaas::eMicState state, bool busy)
{
    ParticipantsWidget* tile = this->tile(index);
    if (!tile)
        return;
    QString micPicture;
    // NoExist and Muted show a mic icon in place of the voice level, busy turning the muted icon
    // into the busy one; UnMuted with busy also shows the busy icon. UnMuted without busy does the
    // reverse and returns, leaving an empty level pixmap for setSpeakLevel to fill; any other
    // state changes nothing.
    switch (state) {
    case VokPaas::eMicState_NoExist:
        micPicture = QStringLiteral(":/image/image/mike_unfind_icon.png");
        break;
    case VokPaas::eMicState_Muted:
        micPicture = busy ? QStringLiteral(":/image/image/look_busy_icon.png")
                          : QStringLiteral(":/image/image/mike_close_icon.png");
        break;
    case VokPaas::eMicState_UnMuted:
        if (busy) {
            micPicture = QStringLiteral(":/image/image/look_busy_icon.png");
            break;
        }
        tile->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, true);
        tile->setLayerPixmap(ParticipantsWidget::VoiceLevelLayer, QPixmap());
        tile->setLayerVisible(ParticipantsWidget::MicStateLayer, false);
        return;
    default:
        return;
    }
    tile->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, false);
    tile->setLayerVisible(ParticipantsWidget::MicStateLayer, true);
    tile->setLayerPixmap(ParticipantsWidget::MicStateLayer, QPixmap(micPicture));
}

void ParticipantsListWidget::setSpeakLevel(int index, int level)
{
    // Only replaces the level pixmap; whether the layer shows is decided by setMicState.
    if (ParticipantsWidget* tile = this->tile(index))
        tile->setLayerPixmap(ParticipantsWidget::VoiceLevelLayer,
                             DovSingletonManage::pixmapForLevel(level, 1));
}

void ParticipantsListWidget::setSlotData(int index, int key, const QVariant& value)
{
    if (ParticipantsWidget* tile = this->tile(index))
        tile->setData(key, value);
}

QVariant ParticipantsListWidget::slotData(int index, int key) const
{
    const ParticipantsWidget* tile = this->tile(index);
    return tile ? tile->data(key) : QVariant();
}

// Overrides the visibility refreshMarkers chose, until its next redraw.
void ParticipantsListWidget::setPageMarkersVisible(bool visible)
{
    for (QToolButton* marker : qAsConst(m_markers))
        marker->setVisible(visible);
}

void ParticipantsListWidget::setInteractive(bool interactive)
{
    m_interactive = interactive;
}

void ParticipantsListWidget::setProjectEnabled(bool enabled)
{
    // eventFilter checks this enabled state, so a disabled picture does not emit signal_project;
    // ProjectRequest disables it while a request is pending.
    m_projector->setEnabled(enabled);
}

void ParticipantsListWidget::setProjectMovieRunning(bool running)
{
    if (running)
        m_movie->start();
    else
        m_movie->stop();
}

void ParticipantsListWidget::setSpeakerText(const QString& text)
{
    m_speaker->setText(text);
}

void ParticipantsListWidget::slot_onChangePage()
{
    if (!m_interactive)
        return;
    QObject* button = sender();
    // indexOf gives -1 for a sender that is not a marker; a marker maps to the page at its
    // position in the current window, and the arrows step by one, clamped by setCurrentPage.
    const int marker = m_markers.indexOf(qobject_cast<QToolButton*>(button));
    if (marker >= 0)
        setCurrentPage(m_firstMarkerPage + marker, true);
    else if (button == m_leftPage)
        setCurrentPage(m_currentPage - 1, true);
    else if (button == m_rightPage)
        setCurrentPage(m_currentPage + 1, true);
}

void ParticipantsListWidget::slot_onParticipantClicked(ParticipantsWidget::FeatureLayer layer)
{
    if (!m_interactive)
        return;
    Vok::logDebug(QStringLiteral("ParticipantsListWidget::slot_onParticipantClicked"));
    // The sender's position in m_tiles is the slot index; index 7 is the invite tile.
    const int index = m_tiles.indexOf(qobject_cast<ParticipantsWidget*>(sender()));
    if (index == kTileCount)
        emit signal_inviteClick();
    else if (index >= 0)
        emit signal_participantClicked(index, layer);
}

void ParticipantsListWidget::slot_onParticipantDoubleClicked(ParticipantsWidget::FeatureLayer layer)
{
    if (!m_interactive)
        return;
    const int index = m_tiles.indexOf(qobject_cast<ParticipantsWidget*>(sender()));
    // Double clicks on the invite tile are ignored.
    if (index >= 0 && index < kTileCount)
        emit signal_participantDoubleClicked(index, layer);
}

// A press on the projector picture asks to project, unless the picture is disabled while
// a request is under way.
bool ParticipantsListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_projector && event->type() == QEvent::MouseButtonPress && m_interactive
        && m_projector->isEnabled())
        emit signal_project();
    // The event is still passed on, so the label handles the press as usual.
    return QWidget::eventFilter(watched, event);
}

void ParticipantsListWidget::paintEvent(QPaintEvent*)
{
    // Drawing PE_Widget through the style lets a style sheet paint the background of this plain
    // QWidget subclass.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ParticipantsListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Heights below the design height get the "small" look.
    if (height() < kDesignHeight)
        WidgetLook::set(this, "small");
    // Factors per axis, e.g. 800 x 262 gives sx 0.8 and sy about 0.801.
    placeScaled(width() / double(kDesignWidth), height() / double(kDesignHeight));
}

// Every part at its design place and size, scaled.
void ParticipantsListWidget::placeScaled(double sx, double sy)
{
    for (int index = 0; index < kSlotCount; ++index) {
        ParticipantsWidget* tile = m_tiles.at(index);
        // With sx and sy at 0.8, the tile at (183, 146) moves to (146, 116) and shrinks to 67 x
        // 86.
        tile->setFixedSize(scaledSize(kTileSize, sx, sy));
        tile->move(scaledPoint(kTilePositions[index], sx, sy));
    }
    // Frame sizes round rather than truncate: 561 * 0.8 = 448.8 becomes 449, while their positions
    // still truncate.
    m_frame->setFixedSize(qRound(kFrame.width() * sx), qRound(kFrame.height() * sy));
    m_frame->move(scaledPoint(kFrame.topLeft(), sx, sy));
    m_frame2->setFixedSize(qRound(kFrame2.width() * sx), qRound(kFrame2.height() * sy));
    m_frame2->move(scaledPoint(kFrame2.topLeft(), sx, sy));
    // Layout margins scale too, so the markers and the speaker line keep their distance from the
    // frame edges.
    m_markerLayout->setContentsMargins(scaledMargins(kMarkerMargins, sx, sy));
    m_speakerLayout->setContentsMargins(scaledMargins(kSpeakerMargins, sx, sy));

    const QSize arrow = scaledSize(kArrowSize, sx, sy);
    for (QToolButton* button : {m_leftPage, m_rightPage}) {
        button->setFixedSize(arrow);
        button->setIconSize(arrow);
    }
    m_leftPage->move(scaledPoint(kLeftPage.topLeft(), sx, sy));
    m_rightPage->move(scaledPoint(kRightPage.topLeft(), sx, sy));
    const QSize marker = scaledSize(kMarkerSize, sx, sy);
    for (QToolButton* button : qAsConst(m_markers)) {
        button->setFixedSize(marker);
        button->setIconSize(marker);
    }
    m_projector->setFixedSize(scaledSize(kProjector.size(), sx, sy));
    m_projector->move(scaledPoint(kProjector.topLeft(), sx, sy));
    m_movieLabel->setFixedSize(scaledSize(kMovie.size(), sx, sy));
    m_movieLabel->move(scaledPoint(kMovie.topLeft(), sx, sy));
}
