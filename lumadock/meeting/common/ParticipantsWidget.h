#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;

// One participant picture made of stacked layers, each a label with its own geometry and
// mask, plus the round button userImage. Three forms: 0 a grid tile (round picture, name
// under it), 1 the invite tile, 2 a one-line row. Owners fill the layers; a click on a
// shown layer, within its mask, is reported with the layer.
class ParticipantsWidget : public QWidget
{
    Q_OBJECT

public:
    enum FeatureLayer : qint32 {
        BackgroundLayer = 0,
        HostRingLayer = 1,
        UserImageLayer = 2,
        VoiceLevelLayer = 3,
        MicStateLayer = 4,
        ProjectingLayer = 5,
        NickNameLayer = 6,
        HostTagLayer = 7,
        ProjectorTagLayer = 8,
        StatusIconLayer = 9
    };
    Q_ENUM(FeatureLayer)

    enum eForm { GridForm = 0, InviteForm = 1, RowForm = 2 };

    // Data keys the owners use.
    static constexpr int TerminalIdKey = Qt::UserRole + 1000;
    static constexpr int NickNameKey = Qt::UserRole + 1001;

    explicit ParticipantsWidget(QWidget* parent = nullptr);

    void setLayerPixmap(FeatureLayer layer, const QPixmap& pixmap);
    void setLayerStyleSheet(FeatureLayer layer, const QString& styleSheet);
    void setLayerFont(FeatureLayer layer, const QFont& font);
    void setLayerAlignment(FeatureLayer layer, Qt::Alignment alignment);
    void setLayerScaledContents(FeatureLayer layer, bool scaled);
    void setLayerToolTip(FeatureLayer layer, const QString& toolTip);
    // Shows and starts the animation. The layer takes it over and deletes it when another
    // animation or a picture replaces it.
    void setLayerMovie(FeatureLayer layer, QMovie* movie);
    // The name layer keeps the whole text as tool tip and NickNameKey data and shows it
    // elided to the room the tags leave; setting a tag's text fits the name again.
    void setLayerText(FeatureLayer layer, const QString& text);

    // Lays out the form; the same form again changes nothing.
    void setForm(int form);
    int form() const;
    void setData(int key, const QVariant& value);
    QVariant data(int key) const;
    void setClickable(bool clickable);
    // Host colours on the name and the host tag, and the host tag shown (true) or hidden.
    void setHostStyle(bool host);

signals:
    void signal_clicked(ParticipantsWidget::FeatureLayer layer);
    void signal_doubleClicked(ParticipantsWidget::FeatureLayer layer);

public slots:
    void setLayerVisible(ParticipantsWidget::FeatureLayer layer, bool visible);
    void startLayerMovie(ParticipantsWidget::FeatureLayer layer);
    void stopLayerMovie(ParticipantsWidget::FeatureLayer layer);
    void slot_onUserImageClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* layer(FeatureLayer layer) const;
    void layOutGridForm();
    void layOutInviteForm();
    void layOutRowForm();
    // Geometry and masks of the present form, scaled from its design size.
    void placeLayers(double sx, double sy);
    // Shows the given layers, and the picture button when asked, and hides the rest.
    void showOnly(std::initializer_list<FeatureLayer> shown, bool userImage);
    void fillTextFrame(const QList<QWidget*>& widgets, int nameStretch, const QMargins& margins,
                       bool endSpacer);
    void refitNickName();
    static void dropOwnedMovies(QLabel* label, QMovie* keep);

    QMap<FeatureLayer, QLabel*> m_layers;
    QPushButton* m_userImage = nullptr;
    QFrame* m_textFrame = nullptr;
    QHBoxLayout* m_textLayout = nullptr;
    QMap<int, QVariant> m_data;
    int m_form = GridForm;
    bool m_clickable = true;
};
