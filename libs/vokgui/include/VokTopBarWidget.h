#pragma once

#include "vokgui_export.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// Title bar of a frameless window: icon, title and up to four buttons (setting, quit,
// minimise, close). Dragging it moves its buddy windows; minimise and close act on
// them too. The background is a stretched picture or a stack of coloured bands.
class VOKGUI_EXPORT VokTopBarWidget : public QWidget
{
    Q_OBJECT

public:
    enum eButtonFlag { SettingButton = 1, MinimizeButton = 2, CloseButton = 4, QuitButton = 8 };
    Q_DECLARE_FLAGS(eButtonFlags, eButtonFlag)

    enum BackgroundMode { PixmapBackground = 0, ColorTableBackground = 1 };

    // Bands from the top: height in pixels and colour.
    using ColorTable = QList<QPair<int, QColor>>;

    explicit VokTopBarWidget(QWidget* parent = nullptr);
    ~VokTopBarWidget() override;

    void addBuddyWidget(QWidget* widget, bool closeBuddies);
    void setButtonFlags(eButtonFlags flags);
    void setBtnStyleSheet(eButtonFlags flags, const QString& styleSheet);
    void setButtonFixedSize(eButtonFlags flags, const QSize& size);
    void setButtonIcon(eButtonFlags flags, const QIcon& icon);
    void setQuitBtnHide(bool visible);

    void setTitle(const QString& text);
    void setIcon(const QPixmap& pixmap);
    void setIconWidth(int width);

    void setIconLeftMargin(int margin);
    void setIconTopMargin(int margin);
    void setTitleLeftMargin(int margin);
    void setTitleTopMargin(int margin);
    void setButtonsTopMargin(int margin);
    void setToolBarrightMargin(int margin);
    void setToolBarSpace(int space);

    void setBackgroundMode(BackgroundMode mode);
    void setBackgroundPixmap(const QPixmap& pixmap);
    void setColorTable(const ColorTable& table);

signals:
    void signal_close();
    void signal_setting();
    void signal_minimine();
    void signal_quit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void on_toolBtnSetting_clicked(bool checked = false);
    void on_toolBtnClose_clicked(bool checked = false);
    void on_toolBtnMinimine_clicked(bool checked = false);

private:
    void setupUi();
    QToolButton* makeToolButton(const QString& objectName, const QString& iconName,
                                const QString& styleSheet);
    QList<QAbstractButton*> buttonsOf(eButtonFlags flags) const;

    bool m_pressed = false;
    QPoint m_pressPos;
    QList<QPointer<QWidget>> m_buddies;
    bool m_closeBuddies = false;
    // The default picture is read at the first paint, unless another was given before.
    QPixmap m_background;
    bool m_backgroundGiven = false;
    BackgroundMode m_backgroundMode = PixmapBackground;
    ColorTable m_colorTable;

    QGridLayout* m_gridLayout = nullptr;
    QVBoxLayout* m_iconLayout = nullptr;
    QVBoxLayout* m_titleLayout = nullptr;
    QHBoxLayout* m_toolBarLayout = nullptr;
    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelTitle = nullptr;
    QToolButton* m_toolBtnSetting = nullptr;
    QPushButton* m_quitBtn = nullptr;
    QToolButton* m_toolBtnMinimine = nullptr;
    QToolButton* m_toolBtnClose = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VokTopBarWidget::eButtonFlags)
