#pragma once

#include "vokgui_export.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QLabel;
class QWidget;

// One entry of a VokArcListView: a default label or a widget of the caller's, a
// visibility flag, a selection flag that follows the widget's keyboard focus, and
// values by role. The item owns its label and its item widget.
class VOKGUI_EXPORT VokArcListViewItem : public QObject
{
    Q_OBJECT

public:
    explicit VokArcListViewItem(QObject* parent = nullptr);
    ~VokArcListViewItem() override;

    void setItemWidget(QWidget* widget);
    void removeItemWidget();
    QWidget* itemWidget() const;
    // The item widget when one is set, else the default label.
    QWidget* realWidget() const;

    bool isVisible() const;
    bool isSelected() const;
    void setSelected(bool selected);

    void setData(int role, const QVariant& value);
    QVariant data(int role) const;

signals:
    void signal_selectionChanged(bool selected);
    void signal_doubleClicked();
    void signal_clicked();
    void signal_itemWidgetChanged();

public slots:
    void slot_setVisible(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_selected = false;
    bool m_visible = true;
    QPointer<QLabel> m_defaultLabel;
    QPointer<QWidget> m_itemWidget;
    QMap<int, QVariant> m_data;
};
