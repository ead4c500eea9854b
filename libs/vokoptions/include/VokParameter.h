#pragma once

#include "vokoptions_export.h"
#include "CommandParser.h"

#include <QIODevice>
#include <QObject>
#include <QString>

class QTimer;

// The program's older single-letter switches (-u -p -h -l -e -c -share -j), kept for
// the rest of the run, and the automatic-test aids: a count timer that signals when a
// given number of ticks has passed, the log file Testlog.txt and two ini helpers for
// files in the config folder of the user's application data.
class VOKOPTIONS_EXPORT VokParameter : public QObject
{
    Q_OBJECT

public:
    explicit VokParameter(QObject* parent = nullptr);

    void dealCommandLine(int argc, char** argv);

    QString getUsername() const;
    QString getPassword() const;
    QString getHost() const;
    QString getJionMeetingNumber() const;
    QString getNickName() const;
    bool getStartMeeting() const;
    bool getStartApplyShare() const;
    // True when -u and -p both carried a value.
    bool getCommandLineLogin() const;
    unsigned int getLeaveMeetingMinis() const;
    unsigned int getEndMeetingMinis() const;

    void clearParmeter();

    void setConfID(const QString& confId);
    void setNickName(const QString& nickName);
    void setQuitMeetingMinis(unsigned int tick);
    void setEndMeetingMinis(unsigned int tick);
    void setQuitMeetingHours(unsigned int hours);
    void setEndMeetingHours(unsigned int hours);

    // Starts the count timer with the given interval.
    void invorkTimer(int ms);
    // Makes sure the count timer drives slot_timerCountTime (connected once).
    void iniBase();

    // Starts the count timer at one second and replaces Testlog.txt with one record.
    void saveParameter(const QString& confId, const QString& extra);
    // Appends one line to Testlog.txt.
    void writeMyrecord(const QString& text);
    // Folder of Testlog.txt; the program's own folder unless set.
    void setTestLogFolder(const QString& folder);

    // Ini helpers for an existing file in the config folder. A file name holding "/" or
    // ".." is refused: nothing outside the folder is read or written.
    QString getPropertyFromConfigFile(const QString& file, const QString& key,
                                      const QString& defaultValue) const;
    bool setPropertyToConfigFile(const QString& file, const QString& key,
                                 const QString& value) const;

signals:
    void signal_testLogin(const QString& username, const QString& password, const QString& host);
    void signal_noLogin();
    void signal_testQuitMeeting();
    void signal_testEndMeeting();

public slots:
    void slot_timerCountTime();

private:
    QString testLogPath() const;
    QString configFilePath(const QString& file) const;
    void writeTestLog(QIODevice::OpenMode mode, const QString& text);

    QString m_strConfigFolder;
    QString m_strTestLogFolder;
    QTimer* m_timer;
    CommandParser m_parser;
    QString m_strUsername;
    QString m_strPassword;
    QString m_strHost;
    bool m_bStartMeeting = false;
    bool m_bCmdLogin = false;
    bool m_bStartApplyShare = false;
    QString m_strJoinMeetingNumber;
    QString m_strNickName;
    unsigned int m_uTickCount = 0;
    unsigned int m_uMinuteCount = 0;
    unsigned int m_uLeaveMeetingTick = 0;
    unsigned int m_uEndMeetingTick = 0;
    unsigned int m_uMeetingHours = 0;
};
