#pragma once

#include "vokgraphicsmark_export.h"

#include <QBrush>
#include <QPair>
#include <QPen>
#include <QPoint>
#include <QPolygonF>
#include <QWidget>

#include <functional>

class QGraphicsItem;
class QGraphicsScene;
class QPainter;

namespace Vok {

class VokMarkGraphicsView;

// Annotation overlay over a shared screen: a nearly transparent input window that
// catches the mouse while drawing or erasing, kept on the same rectangle as a
// translucent view window that shows the marks. Arrows, lines and rectangles are
// drawn with the left button; marks from elsewhere are added with addItem().
// Items carry their id as item data 0 and their group as item data 1. Items taken
// out of the scene are deleted here: erased ones after the signal that names them.
// Where the program itself draws the picture beneath (a backdrop), both windows show it
// beneath the marks, so they look the same with and without a compositing manager.
class VOKGRAPHICSMARK_EXPORT VokGraphicsMark : public QWidget
{
    Q_OBJECT

public:
    // Group values belong to the callers; AllButCurrent has a meaning of its own in
    // removeItemByGroup().
    enum eItemGroup { OwnGroup = 0, ReceivedGroup = 1, AllButCurrent = 2 };
    Q_ENUM(eItemGroup)

    enum eOperatorType { ItemDrawn = 1, ItemErased = 4 };
    Q_ENUM(eOperatorType)

    enum eErrorType { WrongItemKind = 1 };
    Q_ENUM(eErrorType)

    // Item types: the QGraphicsItem::type() values of the items drawn.
    enum { RectType = 3, ArrowType = 5, LineType = 6 };

    // Draws the picture that lies beneath the overlay on the screen into painter, whose
    // origin lies at area's top-left corner; area is the overlay's place on the screen.
    using Backdrop = std::function<void(QPainter& painter, const QRect& area)>;

    explicit VokGraphicsMark(QWidget* parent = nullptr);
    ~VokGraphicsMark() override;

    void startDraw(bool drawing, int itemType);
    void stopMark(bool hideOnly);
    void setCurrentItemType(int itemType);
    void setItemPen(const QPen& pen);
    void setItemBrush(const QBrush& brush);

    // The scene takes ownership of the item.
    void addItem(QGraphicsItem* item);
    void removeItemByGroup(eItemGroup group);
    void removeOneItemByGroup(eItemGroup group, int id);
    void clearExclusiveCurItem();
    void rubberItems(bool on);
    void raseView();
    void setWindowFlags(Qt::WindowFlags flags);
    // A picture of the program's own beneath the overlay, shown beneath the marks in place
    // of a transparent ground; an empty one shows the desktop beneath again.
    void setBackdrop(Backdrop backdrop);
    // The backdrop's picture changed.
    void updateBackdrop();

    // Arrow outline from the start point to the tip: Q, H1, S1, P, S2, H2, Q.
    static QPolygonF setPolygon(const QPoint& from, const QPoint& to);

    QGraphicsItem* currentItem() const;
    int currentType() const;
    bool isDrawing() const;
    QGraphicsScene* scene() const;
    QWidget* view() const;

signals:
    void signal_newItemFinished(QGraphicsItem* item);
    void signal_itemOperateFinished(Vok::VokGraphicsMark::eOperatorType type, QGraphicsItem* item);
    void signal_error(Vok::VokGraphicsMark::eErrorType type);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCoursorIcon();
    void setNormalCoursor();
    void setCursors(const QCursor& cursor);
    void drawCurrentItem();
    void erase(const QPoint& pos);
    void fitViewToOverlay();
    void hideSurfaceOnly();
    void removeItems(const QList<QGraphicsItem*>& items);
    QList<QGraphicsItem*> topLevelItems() const;

    VokMarkGraphicsView* m_view = nullptr;
    bool m_drawing = false;
    QGraphicsItem* m_currentItem = nullptr;
    QPair<QPoint, QPoint> m_points;
    int m_itemType = 1;
    QPen m_pen;
    QBrush m_brush;
    bool m_eraser = false;
    // Set while the drawing surface hides without the view.
    bool m_keepView = false;
};

} // namespace Vok
