#pragma once

#include "app/DovServices.h"
#include "history/ScreenHistoryItem.h"

#include <QList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QToolButton;
class VokLineEditIcon;

// The watch page of the screen-watching window: the screens the user watched lately, the
// name of the screen to watch and the nick name to watch it under.
class LookScreen : public QWidget
{
    Q_OBJECT

public:
    LookScreen(QWidget* parent, const DovServices& services);

    // The field texts with white space simplified.
    QString screenName() const;
    QString nickName() const;
    // Newest record on top: the list holds the records from the last to the first.
    void setHistory(const QList<ScreenHistoryItem>& history);
    // Puts the account's nick name in an empty nick name field.
    void fillNickName();
    void clearHistory();

signals:
    void signal_lookScreen();
    void signal_home();

public slots:
    void slot_clearInput();
    void slot_onItemClicked(QListWidgetItem* item);
    void slot_onItemDoubleClicked(QListWidgetItem* item);

private:
    void setupUi();
    VokLineEditIcon* newField(const char* objectName, const QString& icon,
                              const QString& placeholder);

    DovServices m_services;
    QListWidget* m_list = nullptr;
    VokLineEditIcon* m_screenName = nullptr;
    VokLineEditIcon* m_nickName = nullptr;
};
