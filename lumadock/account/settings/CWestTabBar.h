#pragma once

#include <QStringList>
#include <QTabBar>

// The tab column of the settings dialog. It paints each tab's icon and label itself: the
// "hover" icon and a blue label on a white tab for the painted-current tab, the "normal"
// icon and a grey label for the others. A tab without icons is not painted over.
//
// Keys, while the bar has the keyboard focus: Up and Down move to the previous and next
// tab and wrap around; Right hands the focus on (signal_lostFocus); Escape is left to the
// parents; every other key is consumed. A left click reports the clicked tab with
// signal_Indexchanged; the keys do not.
class CWestTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CWestTabBar(QWidget* parent = nullptr);

    // Appends one tab's icon paths; an empty path is not appended. Called once per tab,
    // in tab order, so the lists stay aligned with the tab indexes.
    void setTabIcons(const QString& normal, const QString& hover);
    void setPaintedIndex(int index);
    int paintedIndex() const;
    // The label the bar paints for a tab (the tab's own text is emptied when it is
    // inserted); empty for an index out of range.
    QString tabLabel(int index) const;

signals:
    void signal_lostFocus();
    void signal_Indexchanged(int index);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QStringList m_labels;
    QStringList m_normalIcons;
    QStringList m_hoverIcons;
    int m_paintedIndex = 0;
};
