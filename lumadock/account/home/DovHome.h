#pragma once

#include "app/DovServices.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The start page of a user who has not signed in with an account: links to log in and to
// register, "I want" to start a meeting on the user's own screen (as a temporary user when
// not logged in) and "see others" to open the screen-watching window.
class DovHome : public QWidget
{
    Q_OBJECT

public:
    DovHome(QWidget* parent, const DovServices& services);

signals:
    void signal_gotoLogin();
    void signal_gotoRegister();
    // true: the entering page is to be shown; false: back to this page.
    void signal_gotoEnterMeetingWlg(bool entering);

public slots:
    void on_btn_login_clicked();
    void on_btn_register_clicked();
    void on_btn_iTake_clicked();
    void on_btn_seeOther_clicked();
    void slot_onOpenConferenceSuccessed();

private:
    void setupUi();
    QPushButton* addButton(const char* objectName, const QRect& geometry);
    QLabel* addLabel(const char* objectName, const QRect& geometry, const QString& text);

    DovServices m_services;
};
