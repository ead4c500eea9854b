#pragma once

#include "app/DovServices.h"

#include "VokShadowBorderWidget.h"

#include <QTimer>

#include <memory>

class DovHelp;
class DovInfoPopupWidget;
class QPushButton;

// The drop-down under the user's nickname on the personal home page: help, check for
// updates, log out (after a question) and exit. A child of the home page, which places
// and toggles it; it hides itself one second after the mouse has left it.
class logoutPanel : public VokShadowBorderWidget
{
    Q_OBJECT

public:
    logoutPanel(QWidget* parent, const DovServices& services);
    ~logoutPanel() override;

    DovInfoPopupWidget* logoutPopup() const;
    DovHelp* helpWindow() const;

public slots:
    void on_pushButton_help_clicked();
    void on_pushButton_checkupdate_clicked();
    void on_pushButton_logout_clicked();
    void on_pushButton_exitapp_clicked();
    void slot_PanelHideTimer();
    void slot_Accept();
    void slot_Reject();

protected:
    void leaveEvent(QEvent* event) override;

private slots:
    // The meeting this terminal left before exiting is closed: the program ends.
    void slot_meetingClosed();

private:
    void setupUi();
    QPushButton* addButton(QLayout* layout, const char* objectName, const QString& text);

    DovServices m_services;
    QTimer m_hideTimer{this};
    std::unique_ptr<DovInfoPopupWidget> m_popup;
    // A top-level window of its own, like the popup.
    std::unique_ptr<DovHelp> m_help;
    bool m_exitWhenClosed = false;
};
