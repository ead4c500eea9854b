#pragma once

#include <QPoint>
#include <QWidget>

class ConferenceScreenWidget;
class QBoxLayout;
class QLabel;
class QToolButton;

namespace Vok {
class VokGLVideoRender;
}

// The upper area of the in-meeting window: the projection screen's name, the framed
// picture area, the full-screen button and the line naming who projects. The picture is
// drawn by a render widget over the picture area, part of the view's window, so that it
// moves, stacks and hides with that window; the owner hands in the view's global position
// with placeRender whenever it moves or shows, which sizes the render to the area.
class ProjectScreenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectScreenWidget(QWidget* parent = nullptr);
    ~ProjectScreenWidget() override;

    void setScreenName(const QString& name);
    // The line under the picture; highlighted in orange, else grey.
    void setUserName(const QString& text, bool highlighted);
    // While cleared, the full-screen button emits nothing.
    void setFullScreenEnabled(bool enabled);
    void setFullScreenButtonVisible(bool visible);
    void showPicture(bool show);
    Vok::VokGLVideoRender* render() const;
    // Sizes the render to the picture area, the view's top-left corner being at
    // globalTopLeft.
    void placeRender(const QPoint& globalTopLeft);

signals:
    void signal_fullScreen();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUi();
    void adaptLayout();
    int nameRowsHeight() const;

    QBoxLayout* m_horizontalLayout = nullptr;
    QBoxLayout* m_midLayout = nullptr;
    QBoxLayout* m_centerLayout = nullptr;
    QBoxLayout* m_horizontalLayout2 = nullptr;
    QLabel* m_projectionScreenName = nullptr;
    QLabel* m_projectionUserName = nullptr;
    ConferenceScreenWidget* m_centerWidget = nullptr;
    QWidget* m_renderWidget = nullptr;
    QLabel* m_fullLabel = nullptr;
    QToolButton* m_fullScreen = nullptr;
    Vok::VokGLVideoRender* m_render = nullptr;

    QPoint m_globalTopLeft;
    bool m_fullScreenEnabled = true;
    bool m_userNameHighlighted = false;
};
