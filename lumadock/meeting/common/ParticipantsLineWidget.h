#pragma once

#include "ParticipantsWidget.h"

#include "VokPaasEnums.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;

// A vertical list of participant rows, each a ParticipantsWidget in its row form. The
// owner sets the number of rows and fills each row by index; an index without a row is
// ignored. A click on a shown layer of a row reports the row's terminal id.
class ParticipantsLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ParticipantsLineWidget(QWidget* parent = nullptr);

    // Rebuilds the list with that many empty rows.
    void setRowCount(int count);
    void setStripSize(int width, int height);

    ParticipantsWidget* rowTile(int row) const;
    int rowOf(QListWidgetItem* item) const;
    QVariant rowData(int row, int key) const;
    void setRowData(int row, int key, const QVariant& value);

    void setRowNickName(int row, const QString& name);
    void setRowNickNameStyle(int row, const QString& styleSheet);
    void setRowNickNameFont(int row, const QFont& font);
    void setRowMaster(int row, bool master);
    void setRowHostRing(int row, bool shown, const QString& fileName);
    void setRowHostTagStyle(int row, const QString& styleSheet);
    void setRowHostTagFont(int row, const QFont& font);
    void setRowProjector(int row, bool projector);
    void setRowProjectorTagStyle(int row, const QString& styleSheet);
    void setRowProjectorTagFont(int row, const QFont& font);
    void setRowUserPicture(int row, const QPixmap& picture);
    void setRowBackground(int row, const QPixmap& picture);
    // The share bar's picture for a voice level 0 to 18000.
    void setRowSpeakLevel(int row, int level);
    // The microphone's look: no device, muted, or on; busy covers the last two.
    void setMicState(int row, VokPaas::eMicState state, bool busy);
    // 0 no device, 1 on and resting, 2 on and speaking (animated).
    void setRowSpeaking(int row, int state);
    void clearRows();

signals:
    void signal_speakingChanged(int terminalId, ParticipantsWidget::FeatureLayer layer);

public slots:
    void slot_onSpeakingClicked(ParticipantsWidget::FeatureLayer layer);

private:
    void styleOnce();

    QListWidget* m_list = nullptr;
    int m_rowCount = -1;
};
