/*
 * Builds one participant picture out of labels stacked in one widget, plus a picture button and a
 * text frame that holds the name and the tag labels. A form's lay-out function chooses which
 * labels are shown, their stacking and the text frame's contents, and then placeLayers puts each
 * item at its place from placesOf, scaled from the form's design size, with a clip mask. The layer
 * setters change one label each. Text on the name layer is elided again each time the tags or the
 * size change, using the full name kept in m_data. Clicks on the labels reach the widget through
 * its event filter.
 */
#include "ParticipantsWidget.h"

#include "look/WidgetLook.h"

#include "VokLog.h"
#include "VokPartVisibility.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QMovie>
#include <QPushButton>
#include <QRegion>

#include <algorithm>

namespace {

using Layer = ParticipantsWidget::FeatureLayer;

// Items of a form's design besides the layers.
constexpr int kUserImageButton = -1;
// Negative values so that these ids can never clash with the layer values, which run from 0 to 9.
constexpr int kTextFrame = -2;

enum class Mask { None, Ellipse, Ring, Rect };

// Where an item of a form lies in the form's design size, and the mask it gets there.
struct Place
{
    // Either a FeatureLayer value or one of the two negative ids above.
    int item;
    QRect rect;
    Mask mask = Mask::None;
    // In the item's own coordinates, so it may go past the item's rectangle; for example, the grid
    // ring's 88 by 88 ellipse at -2,-2 surrounds an 84 by 84 label.
    QRect maskRect = QRect();
    QRect innerRect = QRect(); // the hole of a ring
};

const QList<Place>& placesOf(int form)
{
    // Design size 84 by 108: an 84 square picture with a 24 high text frame under it.
    static const QList<Place> grid{
        {ParticipantsWidget::BackgroundLayer, {0, 0, 84, 84}, Mask::Ellipse, {0, 0, 84, 84}},
        {ParticipantsWidget::HostRingLayer,
         {0, 0, 84, 84},
         Mask::Ring,
         {-2, -2, 88, 88},
         {3, 3, 78, 78}},
        {ParticipantsWidget::UserImageLayer, {0, 0, 84, 84}, Mask::Ellipse, {0, 0, 84, 84}},
        {ParticipantsWidget::VoiceLevelLayer, {1, 1, 82, 82}, Mask::Ellipse, {-1, -1, 86, 86}},
        {ParticipantsWidget::MicStateLayer, {65, 65, 19, 19}},
        {ParticipantsWidget::ProjectingLayer, {59, 0, 14, 14}, Mask::Rect, {0, 0, 14, 14}},
        {kTextFrame, {0, 84, 84, 24}},
    };
    // Only the background, the picture button and the text frame are placed here; every other item
    // keeps its earlier geometry.
    static const QList<Place> invite{
        {ParticipantsWidget::BackgroundLayer, {1, 1, 82, 82}, Mask::Ellipse, {0, 0, 82, 82}},
        {kUserImageButton, {1, 1, 82, 82}, Mask::Ellipse, {0, 0, 82, 82}},
        {kTextFrame, {0, 84, 84, 24}},
    };
    // The voice level, mic state and status places nearly overlap at x 202 to 203, which is why
    // callers show only one of them at a time.
    static const QList<Place> row{
        {ParticipantsWidget::BackgroundLayer, {0, 0, 202, 38}},
        {ParticipantsWidget::HostRingLayer, {20, 4, 30, 30}, Mask::Ellipse, {-2, -2, 34, 34}},
        {ParticipantsWidget::UserImageLayer, {21, 5, 28, 28}, Mask::Ellipse, {-2, -2, 34, 34}},
        {ParticipantsWidget::VoiceLevelLayer, {203, 10, 14, 18}},
        {ParticipantsWidget::MicStateLayer, {202, 10, 14, 18}},
        {ParticipantsWidget::StatusIconLayer, {203, 10, 19, 18}},
        {kTextFrame, {60, 10, 132, 18}},
    };
    // An unknown form gets this empty list, so placeLayers moves nothing for it.
    static const QList<Place> none;
    switch (form) {
    case ParticipantsWidget::GridForm:
        return grid;
    case ParticipantsWidget::InviteForm:
        return invite;
    case ParticipantsWidget::RowForm:
        return row;
    default:
        return none;
    }
}

QRect scaled(const QRect& rect, double sx, double sy)
{
    // Each value is truncated toward zero. For example, at a scale of 0.5 the text frame {0, 84,
    // 84, 24} becomes {0, 42, 42, 12}, and a ring offset of -2 becomes -1.
    return QRect(int(rect.x() * sx), int(rect.y() * sy), int(rect.width() * sx),
                 int(rect.height() * sy));
}

QRegion maskOf(const Place& place, double sx, double sy)
{
    switch (place.mask) {
    case Mask::Ellipse:
        return QRegion(scaled(place.maskRect, sx, sy), QRegion::Ellipse);
    case Mask::Ring:
        // The ring is the outer ellipse less its hole, so only a band around the hole takes clicks
        // and paint.
        return QRegion(scaled(place.maskRect, sx, sy), QRegion::Ellipse)
            .subtracted(QRegion(scaled(place.innerRect, sx, sy), QRegion::Ellipse));
    case Mask::Rect:
        return QRegion(scaled(place.maskRect, sx, sy));
    case Mask::None:
        break;
    }
    // placeLayers never asks for Mask::None; it clears the mask instead.
    return QRegion();
}

const QString kHostStyle = QStringLiteral("ParticipantsWidget QLabel{\tcolor: #28b4d7; }");
const QString kGuestStyle = QStringLiteral("ParticipantsWidget QLabel{\tcolor: #6f7475; }");
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

ParticipantsWidget::ParticipantsWidget(QWidget* parent)
    : QWidget(parent)
{
    // Registration lets FeatureLayer travel through queued connections of the two click signals.
    qRegisterMetaType<ParticipantsWidget::FeatureLayer>("ParticipantsWidget::FeatureLayer");
    setObjectName(QStringLiteral("ParticipantsWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(400, 300);

    const QMetaEnum layerNames = QMetaEnum::fromType<FeatureLayer>();
    // Each label is named after its enum key, such as "HostRingLayer", so style sheets can address
    // it. The later a label is made, the higher it lies in the stack until a form raises it.
    auto addLayer = [this, &layerNames](FeatureLayer layer) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(layerNames.valueToKey(layer)));
        label->setScaledContents(true);
        // Mouse events on each label come to eventFilter, which turns them into the click signals.
        label->installEventFilter(this);
        m_layers.insert(layer, label);
    };
    addLayer(BackgroundLayer);
    addLayer(UserImageLayer);
    // Made after the background and the user image labels, so the button lies above both.
    m_userImage = new QPushButton(this);
    m_userImage->setObjectName(QStringLiteral("userImage"));
    for (FeatureLayer layer : {VoiceLevelLayer, MicStateLayer, StatusIconLayer, HostRingLayer,
                               ProjectingLayer, NickNameLayer, HostTagLayer, ProjectorTagLayer})
        addLayer(layer);

    m_textFrame = new QFrame(this);
    m_textFrame->setObjectName(QStringLiteral("textFrame"));
    m_textFrame->setFrameShape(QFrame::NoFrame);
    m_textLayout = new QHBoxLayout(m_textFrame);
    m_textLayout->setContentsMargins(0, 0, 0, 0);
    m_textLayout->setSpacing(0);

    layer(VoiceLevelLayer)->setAlignment(kCentred);
    // m_form already equals GridForm, so a later setForm(GridForm) does nothing; the grid lay-out
    // has to be done here instead.
    layOutGridForm();
    // Starts with the guest colours and the host tag hidden, and fits the name, which is still
    // empty.
    setHostStyle(false);
    // Queued, so signal_clicked for the button comes from the event loop after the click is
    // handled.
    connect(m_userImage, &QPushButton::clicked, this, &ParticipantsWidget::slot_onUserImageClicked,
            Qt::QueuedConnection);
}

QLabel* ParticipantsWidget::layer(FeatureLayer layer) const
{
    return m_layers.value(layer);
}

void ParticipantsWidget::setLayerVisible(ParticipantsWidget::FeatureLayer layer, bool visible)
{
    if (QLabel* label = this->layer(layer))
        label->setVisible(visible);
}

// Deletes the animations the label took over, except keep.
void ParticipantsWidget::dropOwnedMovies(QLabel* label, QMovie* keep)
{
    // Only animations given to the label as its children by setLayerMovie are found here; an
    // animation with no such parent is never deleted here.
    const QList<QMovie*> movies = label->findChildren<QMovie*>(QString(),
                                                               Qt::FindDirectChildrenOnly);
    for (QMovie* movie : movies) {
        if (movie != keep) {
            // The label lets go of the animation first, so it never holds a deleted one.
            if (label->movie() == movie)
                label->setMovie(nullptr);
            delete movie;
        }
    }
}

void ParticipantsWidget::setLayerPixmap(FeatureLayer layer, const QPixmap& pixmap)
{
    if (QLabel* label = this->layer(layer)) {
        dropOwnedMovies(label, nullptr);
        label->setPixmap(pixmap);
    }
}

// The caller's sheet, as the caller gives it at run time.
void ParticipantsWidget::setLayerStyleSheet(FeatureLayer layer, const QString& styleSheet)
{
    if (QLabel* label = this->layer(layer))
        label->setStyleSheet(styleSheet);
}

void ParticipantsWidget::setLayerFont(FeatureLayer layer, const QFont& font)
{
    if (QLabel* label = this->layer(layer))
        label->setFont(font);
}

void ParticipantsWidget::setLayerAlignment(FeatureLayer layer, Qt::Alignment alignment)
{
    if (QLabel* label = this->layer(layer))
        label->setAlignment(alignment);
}

void ParticipantsWidget::setLayerScaledContents(FeatureLayer layer, bool scaled)
{
    if (QLabel* label = this->layer(layer))
        label->setScaledContents(scaled);
}

void ParticipantsWidget::setLayerToolTip(FeatureLayer layer, const QString& toolTip)
{
    if (QLabel* label = this->layer(layer))
        label->setToolTip(toolTip);
}

void ParticipantsWidget::setLayerMovie(FeatureLayer layer, QMovie* movie)
{
    QLabel* label = this->layer(layer);
    if (!label)
        return;
    // keep spares the animation being set, so setting the same animation again does not delete it.
    // A null movie only drops the owned animations.
    dropOwnedMovies(label, movie);
    if (!movie)
        return;
    // As a child of the label, dropOwnedMovies can find it, and it is deleted with the label.
    movie->setParent(label);
    label->setMovie(movie);
    movie->start();
}

void ParticipantsWidget::startLayerMovie(ParticipantsWidget::FeatureLayer layer)
{
    QLabel* label = this->layer(layer);
    if (label && label->movie())
        label->movie()->start();
}

void ParticipantsWidget::stopLayerMovie(ParticipantsWidget::FeatureLayer layer)
{
    QLabel* label = this->layer(layer);
    if (label && label->movie())
        label->movie()->stop();
}

void ParticipantsWidget::setLayerText(FeatureLayer layer, const QString& text)
{
    QLabel* label = this->layer(layer);
    if (!label)
        return;
    // Text on other layers replaces an animation. A new tag text changes the room the tags leave,
    // so the name is fitted again.
    if (layer != NickNameLayer) {
        dropOwnedMovies(label, nullptr);
        label->setText(text);
        if (layer == HostTagLayer || layer == ProjectorTagLayer)
            refitNickName();
        return;
    }
    // The name gets the text frame's width less the tags. In the row form a tag counts when it is
    // visible; in the others the host tag counts when it has text. For example, a 132 wide frame
    // with a visible host tag 50 wide leaves 82 pixels.
    int room = m_textFrame->width();
    QLabel* hostTag = this->layer(HostTagLayer);
    QLabel* projectorTag = this->layer(ProjectorTagLayer);
    if (m_form == RowForm) {
        if (!hostTag->isHidden())
            room -= hostTag->sizeHint().width();
        if (!projectorTag->isHidden())
            room -= projectorTag->sizeHint().width();
    } else if (!hostTag->text().isEmpty()) {
        room -= hostTag->sizeHint().width();
    }
    label->setToolTip(text);
    // The whole name is kept so that refitNickName can elide it again later.
    m_data.insert(NickNameKey, text);
    // Polishing first applies the style sheet's font, which the elided width is measured with.
    label->ensurePolished();
    label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, room));
}

void ParticipantsWidget::refitNickName()
{
    setLayerText(NickNameLayer, m_data.value(NickNameKey).toString());
}

void ParticipantsWidget::setForm(int form)
{
    // An unknown form is still stored but lays nothing out; its empty place list then leaves
    // geometry alone on resize.
    if (form == m_form)
        return;
    m_form = form;
    switch (form) {
    case GridForm:
        layOutGridForm();
        break;
    case InviteForm:
        layOutInviteForm();
        break;
    case RowForm:
        layOutRowForm();
        break;
    default:
        break;
    }
}

int ParticipantsWidget::form() const
{
    return m_form;
}

void ParticipantsWidget::fillTextFrame(const QList<QWidget*>& widgets, int nameStretch,
                                       const QMargins& margins, bool endSpacer)
{
    // Removes the previous form's entries, spacer included; deleting a layout item does not delete
    // the label it held.
    while (QLayoutItem* item = m_textLayout->takeAt(0))
        delete item;
    m_textLayout->setContentsMargins(margins);
    for (QWidget* widget : widgets)
        m_textLayout->addWidget(widget, widget == layer(NickNameLayer) ? nameStretch : 0);
    if (endSpacer)
        m_textLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void ParticipantsWidget::showOnly(std::initializer_list<FeatureLayer> shown, bool userImage)
{
    // Every layer not in the list is hidden, so a form never carries over another form's layers.
    for (auto it = m_layers.cbegin(); it != m_layers.cend(); ++it)
        VokPartVisibility::setVisible(it.value(), std::find(shown.begin(), shown.end(), it.key())
                                                      != shown.end());
    VokPartVisibility::setVisible(m_userImage, userImage);
}

void ParticipantsWidget::layOutGridForm()
{
    setFixedSize(84, 108);
    setAttribute(Qt::WA_TranslucentBackground);
    showOnly({BackgroundLayer, HostRingLayer, UserImageLayer, VoiceLevelLayer, MicStateLayer,
              ProjectingLayer},
             false);
    setLayerPixmap(BackgroundLayer,
                   QPixmap(QStringLiteral(":/image/image/project_people_empty.png")));
    layer(NickNameLayer)->setAlignment(kCentred);
    layer(HostTagLayer)->setAlignment(kCentred);
    // Each raise puts the label on top, so the mic state ends highest and the user image lies just
    // above the background.
    for (FeatureLayer raised :
         {UserImageLayer, VoiceLevelLayer, HostRingLayer, ProjectingLayer, MicStateLayer})
        layer(raised)->raise();
    fillTextFrame({layer(NickNameLayer), layer(HostTagLayer)}, 1, QMargins(), false);
    // Design size now; resizeEvent scales it again when the size changes.
    placeLayers(1, 1);
}

void ParticipantsWidget::layOutInviteForm()
{
    setFixedSize(84, 108);
    setAttribute(Qt::WA_TranslucentBackground);
    showOnly({BackgroundLayer, NickNameLayer}, true);
    // The background is emptied, and the picture button is raised above it to take the image and
    // the clicks.
    setLayerPixmap(BackgroundLayer, QPixmap());
    m_userImage->raise();
    layer(NickNameLayer)->setAlignment(kCentred);
    fillTextFrame({layer(NickNameLayer), layer(HostTagLayer)}, 1, QMargins(0, 6, 0, 0), false);
    placeLayers(1, 1);
    // Set after placeLayers so the name is elided to the placed frame's width.
    setLayerText(NickNameLayer, tr("邀请"));
}

void ParticipantsWidget::layOutRowForm()
{
    // The row form has a fixed size, and resizeEvent does not rescale it.
    setFixedSize(222, 38);
    setAttribute(Qt::WA_TranslucentBackground);
    showOnly({HostRingLayer, UserImageLayer, VoiceLevelLayer, MicStateLayer, StatusIconLayer,
              NickNameLayer, HostTagLayer, ProjectorTagLayer},
             false);
    for (FeatureLayer text : {NickNameLayer, HostTagLayer, ProjectorTagLayer})
        layer(text)->setAlignment(kCentred);
    fillTextFrame({layer(NickNameLayer), layer(HostTagLayer), layer(ProjectorTagLayer)}, 0,
                  QMargins(), true);
    placeLayers(1, 1);
    // The tag texts come last, and each one refits the name, so the name sees the tags' final
    // widths.
    setLayerText(HostTagLayer, tr("(主持人)"));
    setLayerText(ProjectorTagLayer, tr("(投影人)"));
}

void ParticipantsWidget::placeLayers(double sx, double sy)
{
    for (const Place& place : placesOf(m_form)) {
        QWidget* widget = place.item == kTextFrame         ? static_cast<QWidget*>(m_textFrame)
                          : place.item == kUserImageButton ? static_cast<QWidget*>(m_userImage)
                                                           : layer(FeatureLayer(place.item));
        widget->setGeometry(scaled(place.rect, sx, sy));
        // Clearing drops a mask left by an earlier form.
        if (place.mask == Mask::None)
            widget->clearMask();
        else
            widget->setMask(maskOf(place, sx, sy));
    }
}

void ParticipantsWidget::setData(int key, const QVariant& value)
{
    m_data.insert(key, value);
}

QVariant ParticipantsWidget::data(int key) const
{
    return m_data.value(key);
}

void ParticipantsWidget::setClickable(bool clickable)
{
    m_clickable = clickable;
}

void ParticipantsWidget::setHostStyle(bool host)
{
    const QString style = host ? kHostStyle : kGuestStyle;
    layer(NickNameLayer)->setStyleSheet(style);
    layer(HostTagLayer)->setStyleSheet(style);
    layer(HostTagLayer)->setVisible(host);
    refitNickName();
}

void ParticipantsWidget::slot_onUserImageClicked()
{
    emit signal_clicked(UserImageLayer);
}

bool ParticipantsWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only presses and double clicks while the widget is clickable are reported.
    if (m_clickable && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        // A watched object that is not a layer label gets -1 and is not reported.
        const FeatureLayer layer = m_layers.key(qobject_cast<QLabel*>(watched), FeatureLayer(-1));
        if (layer >= 0) {
            const bool press = type == QEvent::MouseButtonPress;
            Vok::logDebug(
                QStringLiteral("ParticipantsWidget %1 %2")
                    .arg(press ? QStringLiteral("Clicked") : QStringLiteral("DoubleClicked"))
                    .arg(int(layer)));
            if (press)
                emit signal_clicked(layer);
            else
                emit signal_doubleClicked(layer);
        }
    }
    // The event is never consumed here, so the label still gets it.
    return QWidget::eventFilter(watched, event);
}

void ParticipantsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_form == GridForm || m_form == InviteForm) {
        // The small look is set only when the grid tile is shorter than its 108 design height.
        if (m_form == GridForm && height() < 108)
            WidgetLook::set(this, "small");
        // Scale against the 84 by 108 design size; for example, a 42 by 54 tile gives 0.5 on both
        // axes.
        placeLayers(width() / 84.0, height() / 108.0);
        if (m_form == GridForm) {
            const QRect frame = m_textFrame->geometry();
            Vok::logDebug(
                QStringLiteral("ParticipantsWidget::resizeEvent textFrameRect %1 %2 %3 %4")
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height()));
        }
    }
    // The text frame's width may have changed, so the name is elided again for every form.
    refitNickName();
}
