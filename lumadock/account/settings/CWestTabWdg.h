#pragma once

#include <QTabWidget>

class CWestTabBar;

// A tab widget whose tabs are a CWestTabBar. Left gives the bar the keyboard focus, Right
// in the bar hands it to the current page; the bar's left clicks come out as
// signal_Indexchanged.
class CWestTabWdg : public QTabWidget
{
    Q_OBJECT

public:
    explicit CWestTabWdg(QWidget* parent = nullptr);

    CWestTabBar* westTabBar() const;
    // The icons of the tab added last; see CWestTabBar::setTabIcons.
    void setTabIcons(const QString& normal, const QString& hover);
    // The painted highlight follows the current tab.
    void refreshTabBar();
    // Where the pages live once added. A page made there from the start stays where it is
    // when added; moved there, every part of it that has a style sheet of its own would
    // take its style again. The tab widget itself should the toolkit's page stack be
    // missing.
    QWidget* pageParent() const;

signals:
    void signal_Indexchanged(int index);

public slots:
    void slot_tabBar_lostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CWestTabBar* m_tabBar;
};
