#pragma once

#include "vokgui_export.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollArea>

#include <memory>

class VokArcCircle;
class VokArcListViewItem;

// A scrollable list whose item widgets are placed one after another along a circular
// arc spanning a rectangle, with selection, click and double-click signals. The
// view owns its items.
class VOKGUI_EXPORT VokArcListView : public QScrollArea
{
    Q_OBJECT

public:
    explicit VokArcListView(QWidget* parent = nullptr);
    ~VokArcListView() override;

    void addItem(VokArcListViewItem* item);
    void setItem(int index, VokArcListViewItem* item);
    // An index out of range is refused.
    void removeItem(int index);
    // The caller owns the item taken; null when the index is out of range.
    VokArcListViewItem* takeItem(int index);
    VokArcListViewItem* item(int index) const;
    int itemCount() const;
    VokArcListViewItem* currentItem() const;
    QList<VokArcListViewItem*> selectItems() const;

    void setArcEdge(Qt::Edge edge);
    void setArcRect(const QRect& rect);
    void setItemSpacing(double spacing);
    void setStartPoint(const QPoint& point);

signals:
    void signal_currentItemChanged(VokArcListViewItem* current, VokArcListViewItem* previous);
    void signal_currentItemChanged(int index);
    void signal_itemSelectionChanged();
    void signal_itemDoubleClicked(VokArcListViewItem* item);
    void signal_itemClicked(VokArcListViewItem* item);

public slots:
    void slot_clear();

private slots:
    void slot_onItemSelectionChanged(bool selected);
    void slot_onItemWidgetChanged();
    void slot_onItemDoubleClicked();
    void slot_onItemClicked();
    void slot_onItemDestoryed(QObject* object);

private:
    void connectItem(VokArcListViewItem* item);
    void disconnectItem(VokArcListViewItem* item);
    void adoptWidget(VokArcListViewItem* item);
    VokArcListViewItem* senderItem() const;
    void computeCircle();
    void refresh();
    void updateItem(VokArcListViewItem* item);
    void updateSize();
    QPoint expectedCenter(int index);
    QPointF nextCenter(const QRectF& previousBox);

    QWidget* m_listWidget = nullptr;
    double m_itemSpacing = 42.0;
    Qt::Edge m_arcEdge = Qt::TopEdge;
    QRect m_arcRect = QRect(QPoint(0, 0), QPoint(815, 119));
    QPoint m_startPoint;
    std::unique_ptr<VokArcCircle> m_circle;
    QPointer<VokArcListViewItem> m_currentItem;
    QList<VokArcListViewItem*> m_items;
};
