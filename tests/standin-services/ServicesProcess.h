#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs lumadock-services as a child process on a free port and talks to it over HTTP
// (or HTTPS with the test CA). Its standard output is read line by line; its standard
// error (the request log) goes to a file, so a long log never blocks the service.
class ServicesProcess
{
public:
    using Items = QList<QPair<QString, QString>>;

    struct Reply
    {
        int status = 0;  // 0 when no answer came
        QString failure; // why none came, for a test's message
        QByteArray body;
        QJsonObject json;
    };

    ServicesProcess();
    ~ServicesProcess();

    // Starts with "--port 0" and extra arguments; true once the port line was read.
    bool start(const QStringList& extraArguments = QStringList());
    // Runs with exactly these arguments until the program ends; its exit status, or -1
    // when it did not end in time or crashed.
    int runToEnd(const QStringList& arguments);
    // Sends SIGTERM; the exit status, or -1 when it did not end normally in time.
    int terminate();
    // Sends SIGUSR2, which takes the services off the network or back on it, and waits for
    // the line they print then; false when it does not come.
    bool switchNetwork(const QString& expectedLine);

    int port() const { return m_port; }
    QString outputLine(int index) const { return m_lines.value(index); }
    QString errorOutput() const;

    // How long a request waits for its answer unless told otherwise.
    static const int kAnswerWaitMs = 20000;

    Reply post(const QString& path, const Items& items);
    Reply postRaw(const QString& path, const QByteArray& body, int waitMs = kAnswerWaitMs);
    Reply get(const QString& path);
    // The code the service printed for phone after the lines already looked at.
    QString waitForCode(const QString& phone);
    // True once the service has printed a line that contains text.
    bool waitForLine(const QString& text);

    static QByteArray encode(const Items& items);
    // A password as the program sends it: the lower-case hex MD5 digest.
    static QString md5(const QString& password);

private:
    bool readLine(int timeoutMs);

    QProcess m_process;
    QTemporaryDir m_dir;
    QStringList m_lines;
    int m_codeLinesSeen = 0;
    int m_port = 0;
    bool m_https = false;
};
