#pragma once

#include "VokGraphicsMark.h"

#include <QGraphicsView>

namespace Vok {

// Translucent view that shows the marks; it owns its scene. With a backdrop it draws the
// backdrop beneath the marks over its whole area; without one only its marks belong to the
// window (its mask), so that no transparent part of it covers the desktop or takes its
// clicks where no compositing manager runs.
class VokMarkGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit VokMarkGraphicsView(QWidget* parent = nullptr);

    void setBackdrop(VokGraphicsMark::Backdrop backdrop);
    bool hasBackdrop() const;
    // Draws the backdrop into painter, whose origin lies at area's top-left corner on the
    // screen.
    void paintBackdrop(QPainter& painter, const QRect& area) const;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleShape();
    void updateShape();

    VokGraphicsMark::Backdrop m_backdrop;
    bool m_shapePending = false;
};

} // namespace Vok
