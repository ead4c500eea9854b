#pragma once

#include <QWidget>

class QLabel;

// The page shown while a meeting is being entered: an animation, "entering..." and the
// screen name and owner of the meeting.
class EnterMeetingWlg : public QWidget
{
    Q_OBJECT

public:
    explicit EnterMeetingWlg(QWidget* parent = nullptr);

    // An empty name hides its caption; the value label then keeps what it showed.
    void setInfo(const QString& screenName, const QString& ownerName);

private:
    QLabel* m_nameLabel = nullptr;
    QLabel* m_screenNameLabel = nullptr;
    QLabel* m_ownerLabel = nullptr;
    QLabel* m_screenOwnerLabel = nullptr;
};
