#pragma once

#include "vokgui_export.h"

#include <QDialog>

class QLabel;
class QPushButton;
class VokPopTopBarWidget;

// Fixed-size message dialog: a title strip, one prompt text, a confirm button and an
// optional cancel button. Closing it in any way deletes it.
class VOKGUI_EXPORT VokMessageDlg : public QDialog
{
    Q_OBJECT

public:
    explicit VokMessageDlg(QWidget* parent = nullptr);

    void setTitleText(const QString& text);
    // An empty text leaves the prompt as it is.
    void setPromptText(const QString& text);
    // 1: confirm only; any other number: confirm and cancel.
    void setBtnNum(int count);

signals:
    void sig_closeDlg();
    void sig_confirmPressed();

private slots:
    void slot_closeDlg();

private:
    QPushButton* makeButton(const QString& objectName, const QString& text);

    VokPopTopBarWidget* m_topBar = nullptr;
    QLabel* m_promptLabel = nullptr;
    QPushButton* m_confirmBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
