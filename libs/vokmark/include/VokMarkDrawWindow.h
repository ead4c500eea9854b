#pragma once

#include "vokmark_export.h"

#include <QBrush>
#include <QMap>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsPolygonItem;
class QGraphicsRectItem;
class QGraphicsScene;
class VokMarkDrawWidget;

// Older annotation window: a nearly transparent input window over the shared screen
// that draws lines, rectangles and arrows into the scene of a separate drawing
// window. Every mark gets a number (item data 0); the terminal's own marks are kept
// apart from the others' so that its last one can be undone or the others' cleared.
// Marks taken out of the scene are deleted, after the signal that names them.
class VOKMARK_EXPORT VokMarkDrawWindow : public QWidget
{
    Q_OBJECT

public:
    enum eItemType { NoItem = 0, LineItem = 1, RectItem = 2, ArrowItem = 4 };
    Q_ENUM(eItemType)

    enum eOperatorType {
        MarkDrawn = 1,
        OwnMarkUndone = 2,
        AllCleared = 3,
        MarkErased = 4,
        OthersCleared = 5
    };
    Q_ENUM(eOperatorType)

    explicit VokMarkDrawWindow(QWidget* parent = nullptr);
    ~VokMarkDrawWindow() override;

    void startDraw(eItemType type, const QPen& pen, const QBrush& brush);
    void setCurrentItemType(eItemType type);
    void setPen(const QPen& pen);
    void setBrush(const QBrush& brush);
    // Whether marks drawn from now on are the terminal's own.
    void setItemType(bool own);

    void addDrawItem(QGraphicsItem* item);
    void cancelItem(int markNumber, QGraphicsItem* item);
    void cancelItem(int x1, int y1, int x2, int y2, QGraphicsItem* item);
    void cancelMyItem();
    void clearAllItems();
    void clearOtherItems();
    void clearScreen();
    void reset();
    void rubberItems(bool on);
    void hideDraw();
    void hideSCreen();
    void drawRase();

    static QPolygonF setPolygon(const QPointF& start, const QPointF& end);

    VokMarkDrawWidget* drawWidget() const;

signals:
    void signal_markOperatorInfo(VokMarkDrawWindow::eOperatorType type, QGraphicsItem* item,
                                 const QPointF& start, const QPointF& end);
    void signal_stopAdd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QGraphicsScene* scene() const;
    QList<QGraphicsItem*> topLevelItems() const;
    void clearItem(int markNumber);
    void erase(const QPointF& globalPos);
    void updatePreview();
    void dropPreviews();
    void forgetDeleted(QGraphicsItem* item);
    void setCursors(const QCursor& cursor);

    QPointF m_startPoint;
    QPointF m_endPoint;
    QGraphicsLineItem* m_previewLine = nullptr;
    QGraphicsRectItem* m_previewRect = nullptr;
    QGraphicsPolygonItem* m_previewPolygon = nullptr;
    VokMarkDrawWidget* m_drawWidget = nullptr;
    QMap<int, QGraphicsItem*> m_ownMarks;
    QMap<int, QMap<int, QPointF>> m_ownMarkPoints;
    QMap<int, QGraphicsItem*> m_otherMarks;
    QMap<QString, int> m_remoteIndex; // "x1,y1,x2,y2" -> mark number
    bool m_own = true;
    QPen m_pen;
    QBrush m_brush;
    eItemType m_itemType = NoItem;
    int m_markCount = 0;
    bool m_eraser = false;
};
