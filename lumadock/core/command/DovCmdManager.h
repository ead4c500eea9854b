#pragma once

#include <QObject>
#include <QTimer>

class DovControl;
class VokOption;
class VokOptions;

// Turns the program's command options into controller calls, each only in the state it
// makes sense in: log in (idle and logged out), join or start a meeting (idle), leave it
// or end it (in a meeting; an end from any terminal but the host's only leaves), leave
// after a delay (in a meeting, one delay at a time; a delay that is no number or below 0
// leaves at the next turn of the event loop). The options come from the option table's
// announcement; meeting links are left to their own handler. GUI thread only.
class DovCmdManager : public QObject
{
    Q_OBJECT

public:
    // Connects to the option table; commands go to the controller. Both must outlive the
    // handler.
    DovCmdManager(DovControl* control, VokOptions* options, QObject* parent = nullptr);

    DovCmdManager(const DovCmdManager&) = delete;
    DovCmdManager& operator=(const DovCmdManager&) = delete;

    // Whether a timed leave is waiting.
    bool isLeaveTimed() const;

signals:
    // The controller took a start (own screen) or a join that a command asked for: the
    // home window the user is on shows its entering page, where the meeting's failure, if
    // it fails, is told.
    void signal_enteringMeeting(bool ownScreen);

private slots:
    void slot_onReceivedOption(const VokOption& option);
    void slot_onTimerout();

private:
    DovControl* m_control;
    QTimer m_timer;
};
