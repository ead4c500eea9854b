/*
 * Keeps a fixed number of row tiles in a list and lets its owner fill them by row index.
 * setRowCount builds the tiles, and every row setter looks its tile up through rowTile and does
 * nothing when the index has no row. Each setter decides which of the tile's layers are shown and
 * what they hold, so a row's look is the sum of the calls made on it. A tile's click comes back
 * through slot_onSpeakingClicked as the row's terminal id. The layer changes themselves are made
 * by ParticipantsWidget.
 */
#include "ParticipantsLineWidget.h"

#include "app/DovSingletonManage.h"
#include "look/WidgetLook.h"

#include <QListWidget>
#include <QMovie>
#include <QVBoxLayout>

namespace {

using Layer = ParticipantsWidget::FeatureLayer;

const char* const kNoDevice = ":/image/image/meetingShare/share_unfindmike_normal.png";
const char* const kMuted = ":/image/image/meetingShare/share_attendee_remove_normal.png";
const char* const kBusy = ":/image/image/meetingShare/share_busy_hover.png";
const char* const kMicrophoneOn = ":/image/image/meetingShare/share_attendee_mute_normal.png";
const char* const kHostRing = ":/image/image/meetingShare/shaer_host_outer.png";
const char* const kSpeaking = ":/image/image/meetingShare/share_speech_naomal.gif";

// Loads one of the picture paths above; a path that does not load gives a null pixmap, which shows
// nothing.
QPixmap sharePicture(const char* path)
{
    return QPixmap(QLatin1String(path));
}

} // namespace

ParticipantsLineWidget::ParticipantsLineWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ParticipantsLineWidget"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ParticipantsLinelistWidget"));
}

// The strip's look, which the application style sheet gives it once the first rows are
// built.
void ParticipantsLineWidget::styleOnce()
{
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WidgetLook::set(this, "styled");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list);
}

void ParticipantsLineWidget::setRowCount(int count)
{
    // m_rowCount starts at -1 and is never below 0 after this call, so only the first call styles
    // the strip, even when that call asks for zero rows.
    if (m_rowCount < 0)
        styleOnce();
    // The old rows and their tiles go with the items, so a tile pointer taken from rowTile earlier
    // must not be kept across this call.
    m_list->clear();
    // A negative count gives an empty list; for example, setRowCount(-3) leaves zero rows.
    m_rowCount = qMax(0, count);
    for (int row = 0; row < m_rowCount; ++row) {
        auto* item = new QListWidgetItem();
        item->setSizeHint(QSize(242, 38));
        auto* tile = new ParticipantsWidget();
        // setForm(RowForm) runs after this and fixes the tile at the row form's 222 by 38, so the
        // later size wins inside the 242 by 38 item.
        tile->resize(242, 38);
        tile->setForm(ParticipantsWidget::RowForm);
        // Every tile's click goes to the one slot, which finds the tile through sender() and
        // reports its terminal id.
        connect(tile, &ParticipantsWidget::signal_clicked, this,
                &ParticipantsLineWidget::slot_onSpeakingClicked);
        m_list->addItem(item);
        // From here the list owns the tile.
        m_list->setItemWidget(item, tile);
    }
}

void ParticipantsLineWidget::setStripSize(int width, int height)
{
    setFixedHeight(height);
    m_list->setFixedSize(width, height);
    // Repaints at once rather than waiting for the next update.
    repaint();
}

ParticipantsWidget* ParticipantsLineWidget::rowTile(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    // Null for a row out of range or a widget of another type; each row setter depends on this
    // null to ignore a bad index.
    return item ? qobject_cast<ParticipantsWidget*>(m_list->itemWidget(item)) : nullptr;
}

int ParticipantsLineWidget::rowOf(QListWidgetItem* item) const
{
    // A null item gives -1, the same as a row that is not found.
    return item ? m_list->row(item) : -1;
}

QVariant ParticipantsLineWidget::rowData(int row, int key) const
{
    ParticipantsWidget* tile = rowTile(row);
    return tile ? tile->data(key) : QVariant();
}

void ParticipantsLineWidget::setRowData(int row, int key, const QVariant& value)
{
    if (ParticipantsWidget* tile = rowTile(row))
        tile->setData(key, value);
}

void ParticipantsLineWidget::setRowNickName(int row, const QString& name)
{
    if (ParticipantsWidget* tile = rowTile(row)) {
        // Each name setter also shows the name layer, so styling or fonting a row's name makes
        // that name visible.
        tile->setLayerVisible(ParticipantsWidget::NickNameLayer, true);
        tile->setLayerText(ParticipantsWidget::NickNameLayer, name);
    }
}

void ParticipantsLineWidget::setRowNickNameStyle(int row, const QString& styleSheet)
{
    if (ParticipantsWidget* tile = rowTile(row)) {
        tile->setLayerVisible(ParticipantsWidget::NickNameLayer, true);
        tile->setLayerStyleSheet(ParticipantsWidget::NickNameLayer, styleSheet);
    }
}

void ParticipantsLineWidget::setRowNickNameFont(int row, const QFont& font)
{
    if (ParticipantsWidget* tile = rowTile(row)) {
        tile->setLayerVisible(ParticipantsWidget::NickNameLayer, true);
        tile->setLayerFont(ParticipantsWidget::NickNameLayer, font);
    }
}

void ParticipantsLineWidget::setRowMaster(int row, bool master)
{
    ParticipantsWidget* tile = rowTile(row);
    if (!tile)
        return;
    // The host ring and the host tag are shown and hidden together. When master is false, their
    // old picture and text stay on the hidden layers.
    tile->setLayerVisible(ParticipantsWidget::HostRingLayer, master);
    tile->setLayerVisible(ParticipantsWidget::HostTagLayer, master);
    if (master) {
        tile->setLayerPixmap(ParticipantsWidget::HostRingLayer, sharePicture(kHostRing));
        // The tag is already visible at this point, so the refit of the name that the tag's text
        // starts leaves room for the tag in the row form.
        tile->setLayerText(ParticipantsWidget::HostTagLayer, tr("(主持人)"));
    }
}

void ParticipantsLineWidget::setRowHostRing(int row, bool shown, const QString& fileName)
{
    ParticipantsWidget* tile = rowTile(row);
    if (!tile)
        return;
    tile->setLayerVisible(ParticipantsWidget::HostRingLayer, shown);
    // The picture is loaded only when the ring is shown; a file that does not load leaves the ring
    // empty.
    if (shown)
        tile->setLayerPixmap(ParticipantsWidget::HostRingLayer, QPixmap(fileName));
}

void ParticipantsLineWidget::setRowHostTagStyle(int row, const QString& styleSheet)
{
    // Unlike the font setter below, this does not change whether the tag is visible.
    if (ParticipantsWidget* tile = rowTile(row))
        tile->setLayerStyleSheet(ParticipantsWidget::HostTagLayer, styleSheet);
}

void ParticipantsLineWidget::setRowHostTagFont(int row, const QFont& font)
{
    if (ParticipantsWidget* tile = rowTile(row)) {
        tile->setLayerVisible(ParticipantsWidget::HostTagLayer, true);
        tile->setLayerFont(ParticipantsWidget::HostTagLayer, font);
    }
}

void ParticipantsLineWidget::setRowProjector(int row, bool projector)
{
    ParticipantsWidget* tile = rowTile(row);
    if (!tile)
        return;
    tile->setLayerVisible(ParticipantsWidget::ProjectorTagLayer, projector);
    // It follows the same order as the host tag: the tag is shown first, and then its text refits
    // the name.
    if (projector)
        tile->setLayerText(ParticipantsWidget::ProjectorTagLayer, tr("(投影人)"));
}

void ParticipantsLineWidget::setRowProjectorTagStyle(int row, const QString& styleSheet)
{
    if (ParticipantsWidget* tile = rowTile(row))
        tile->setLayerStyleSheet(ParticipantsWidget::ProjectorTagLayer, styleSheet);
}

void ParticipantsLineWidget::setRowProjectorTagFont(int row, const QFont& font)
{
    if (ParticipantsWidget* tile = rowTile(row)) {
        tile->setLayerVisible(ParticipantsWidget::ProjectorTagLayer, true);
        tile->setLayerFont(ParticipantsWidget::ProjectorTagLayer, font);
    }
}

void ParticipantsLineWidget::setRowUserPicture(int row, const QPixmap& picture)
{
    if (ParticipantsWidget* tile = rowTile(row))
        tile->setLayerPixmap(ParticipantsWidget::UserImageLayer, picture);
}

void ParticipantsLineWidget::setRowBackground(int row, const QPixmap& picture)
{
    if (ParticipantsWidget* tile = rowTile(row))
        tile->setLayerPixmap(ParticipantsWidget::BackgroundLayer, picture);
}

void ParticipantsLineWidget::setRowSpeakLevel(int row, int level)
{
    // A picture replaces any speaking animation on the voice layer, and that animation is deleted.
    if (ParticipantsWidget* tile = rowTile(row))
        tile->setLayerPixmap(ParticipantsWidget::VoiceLevelLayer,
                             DovSingletonManage::pixmapForLevel(level, 0));
}

void ParticipantsLineWidget::setMicState(int row, VokPaas::eMicState state, bool busy)
{
    // One call leaves exactly one of the three microphone places visible, so an earlier state's
    // icon cannot stay beside the new one.
    ParticipantsWidget* tile = rowTile(row);
    if (!tile)
        return;
    // Which of the three places shows the microphone, and with which picture.
    Layer shown;
    QPixmap picture;
    switch (state) {
    // A missing device ignores busy. For example, NoExist with busy true still shows the no-device
    // picture on the status place.
    case VokPaas::eMicState_NoExist:
        shown = ParticipantsWidget::StatusIconLayer;
        picture = sharePicture(kNoDevice);
        break;
    case VokPaas::eMicState_Muted:
        // For example, Muted with busy false shows the muted picture on the mic state place, and
        // with busy true it shows the busy picture on the status place.
        shown = busy ? ParticipantsWidget::StatusIconLayer : ParticipantsWidget::MicStateLayer;
        picture = sharePicture(busy ? kBusy : kMuted);
        break;
    case VokPaas::eMicState_UnMuted:
        shown = busy ? ParticipantsWidget::StatusIconLayer : ParticipantsWidget::VoiceLevelLayer;
        picture = sharePicture(busy ? kBusy : kMicrophoneOn);
        break;
    // Any other state returns before anything is changed, so the tile keeps its previous look.
    default:
        return;
    }
    for (Layer layer : {ParticipantsWidget::VoiceLevelLayer, ParticipantsWidget::MicStateLayer,
                        ParticipantsWidget::StatusIconLayer})
        tile->setLayerVisible(layer, layer == shown);
    tile->setLayerPixmap(shown, picture);
}

// State 0 shows the no-device picture on the mic state place and leaves the status place as it
// was. States 1 and 2 hide the mic state and status places and put the microphone on the voice
// level place.
void ParticipantsLineWidget::setRowSpeaking(int row, int state)
{
    ParticipantsWidget* tile = rowTile(row);
    if (!tile)
        return;
    switch (state) {
    case 0:
        tile->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, false);
        tile->setLayerVisible(ParticipantsWidget::MicStateLayer, true);
        tile->setLayerPixmap(ParticipantsWidget::MicStateLayer, sharePicture(kNoDevice));
        break;
    case 1:
    case 2:
        tile->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, true);
        tile->setLayerVisible(ParticipantsWidget::MicStateLayer, false);
        tile->setLayerVisible(ParticipantsWidget::StatusIconLayer, false);
        // The static picture of state 1 stops and deletes an animation that state 2 started.
        if (state == 1)
            tile->setLayerPixmap(ParticipantsWidget::VoiceLevelLayer, sharePicture(kMicrophoneOn));
        else // the layer owns the animation and deletes it when replaced
            tile->setLayerMovie(ParticipantsWidget::VoiceLevelLayer,
                                new QMovie(QLatin1String(kSpeaking)));
        break;
    // Values other than 0, 1 and 2 change nothing.
    default:
        break;
    }
}

void ParticipantsLineWidget::clearRows()
{
    // The rows stay and m_rowCount is unchanged; only their content is hidden.
    for (int row = 0; row < m_rowCount; ++row) {
        if (QListWidgetItem* item = m_list->item(row))
            item->setData(Qt::UserRole, -1);
        ParticipantsWidget* tile = rowTile(row);
        if (!tile)
            continue;
        // The host and projector tag layers are not in this list, so their visibility is left as
        // it was.
        for (Layer layer : {ParticipantsWidget::BackgroundLayer, ParticipantsWidget::UserImageLayer,
                            ParticipantsWidget::VoiceLevelLayer, ParticipantsWidget::HostRingLayer,
                            ParticipantsWidget::MicStateLayer, ParticipantsWidget::StatusIconLayer,
                            ParticipantsWidget::ProjectingLayer, ParticipantsWidget::NickNameLayer})
            tile->setLayerVisible(layer, false);
    }
}

void ParticipantsLineWidget::slot_onSpeakingClicked(ParticipantsWidget::FeatureLayer layer)
{
    // sender() is null when the slot is called directly, and then nothing is reported.
    auto* tile = qobject_cast<ParticipantsWidget*>(sender());
    if (tile)
        emit signal_speakingChanged(tile->data(ParticipantsWidget::TerminalIdKey).toInt(), layer);
}
