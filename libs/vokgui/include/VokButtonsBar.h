/*
 * Declares a bar widget with up to three push buttons (accept, stop, reject) picked by a set of
 * flags. Each button has its own text and style setters and its own signal.
 */
#pragma once

#include "vokgui_export.h"

#include <QWidget>

class QPushButton;

// The row of rounded buttons (accept, stop, reject) at the foot of a prompt popup.
class VOKGUI_EXPORT VokButtonsBar : public QWidget
{
    Q_OBJECT

public:
    // Each value is a distinct power of two, so values combine into eButtonsBarFlags; for example,
    // AcceptButton | StopButton is 5.
    enum eButtonsBarFlag { AcceptButton = 1, RejectButton = 2, StopButton = 4 };
    Q_DECLARE_FLAGS(eButtonsBarFlags, eButtonsBarFlag)

    explicit VokButtonsBar(QWidget* parent = nullptr);

    void setButtonFlags(eButtonsBarFlags flags);
    eButtonsBarFlags buttonFlags() const;

    void setButtonAcceptText(const QString& text);
    void setButtonRejectText(const QString& text);
    void setButtonStopText(const QString& text);
    // An empty style restores the button's default look.
    void setButtonAcceptStyle(const QString& style);
    void setButtonRejectStyle(const QString& style);
    void setButtonStopStyle(const QString& style);

signals:
    void signal_Accept();
    void signal_Reject();
    void signal_Stop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    QPushButton* makeButton(const QString& objectName, const QString& text);
    void applyFlags();

    eButtonsBarFlags m_flags;
    QPushButton* m_accept = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_reject = nullptr;
};

// Declares operator| for the flag type, so two eButtonsBarFlag values combine into
// eButtonsBarFlags instead of a plain int.
Q_DECLARE_OPERATORS_FOR_FLAGS(VokButtonsBar::eButtonsBarFlags)
