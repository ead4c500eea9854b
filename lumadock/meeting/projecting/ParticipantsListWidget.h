#pragma once

#include "common/ParticipantsWidget.h"

#include "VokPaasEnums.h"

#include <QList>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMovie;
class QToolButton;

// The participant area of the in-meeting window: an arc of eight tiles over a 1000 x 328
// design surface. Tiles 0 to 6 show the terminals of the current page, tile 7 is always
// the invite tile. Arrows and up to four page markers page through the terminals seven
// at a time; a picture starts projecting; a line names who speaks.
//
// The grid keeps only its paging state and the tiles' contents: its owner decides which
// terminal goes into which tile and fills them again when the page changes.
class ParticipantsListWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTileCount = 7;
    static constexpr int kSlotCount = 8;

    explicit ParticipantsListWidget(QWidget* parent = nullptr);

    int tileCount() const;
    int currentPage() const;
    int pageCount() const;
    int firstIndexOfPage() const;

    // Stores the count; the page count follows as ceil(count / 7).
    void setTerminalCount(int count, bool notify);
    void setPageCount(int pages, bool notify);
    // Goes to the page, clamped to the pages there are, and moves the markers with it.
    void setCurrentPage(int page, bool notify);
    // Back to the state before any count was set; nothing is refreshed until the next.
    void resetPaging();

    // Slot operations; an index outside 0 to 7 does nothing.
    void clearSlot(int index);
    void setNickName(int index, const QString& text);
    void setMaster(int index, bool master);
    void setProjector(int index, bool projector);
    void setUserPicture(int index, const QPixmap& picture, bool visible);
    void setBackgroundPicture(int index, const QPixmap& picture, bool visible);
    void setMicState(int index, VokPaas::eMicState state, bool busy);
    void setSpeakLevel(int index, int level);
    void setSlotData(int index, int key, const QVariant& value);
    QVariant slotData(int index, int key) const;

    void setPageMarkersVisible(bool visible);
    // While false, no click, marker, arrow or projector press has any effect.
    void setInteractive(bool interactive);
    void setProjectEnabled(bool enabled);
    void setProjectMovieRunning(bool running);
    void setSpeakerText(const QString& text);

signals:
    void signal_currentPageChanged(int page);
    void signal_project();
    void signal_participantDoubleClicked(int index, ParticipantsWidget::FeatureLayer layer);
    void signal_participantClicked(int index, ParticipantsWidget::FeatureLayer layer);
    void signal_inviteClick();

public slots:
    void slot_onParticipantDoubleClicked(ParticipantsWidget::FeatureLayer layer);
    void slot_onParticipantClicked(ParticipantsWidget::FeatureLayer layer);
    void slot_onChangePage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    QToolButton* newPageButton(const char* objectName, const QSize& size);
    void refreshMarkers(int start);
    ParticipantsWidget* tile(int index) const;
    void placeScaled(double sx, double sy);

    QList<ParticipantsWidget*> m_tiles;
    QList<QToolButton*> m_markers;
    QToolButton* m_leftPage = nullptr;
    QToolButton* m_rightPage = nullptr;
    QFrame* m_frame = nullptr;
    QFrame* m_frame2 = nullptr;
    QHBoxLayout* m_markerLayout = nullptr;
    QHBoxLayout* m_speakerLayout = nullptr;
    QLabel* m_speaker = nullptr;
    QLabel* m_projector = nullptr;
    QLabel* m_movieLabel = nullptr;
    QMovie* m_movie = nullptr;

    qint32 m_terminalCount = -1;
    qint32 m_pageCount = -1;
    qint32 m_currentPage = -1;
    qint32 m_firstMarkerPage = -1;
    bool m_forceRefresh = false;
    bool m_interactive = true;
};
