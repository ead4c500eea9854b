/*
 * Reads the older switches once from argv into fields that the getters report for the rest of the
 * run. It also drives the automatic-test timing: each timer tick raises a counter, and when the
 * counter reaches the leave or end tick (set from -l, -e or the setters), the matching test signal
 * is emitted. saveParameter starts the one-second tick and rewrites Testlog.txt, and writeMyrecord
 * appends to it. Ini reads and writes go through configFilePath, which keeps them inside the
 * config folder.
 */
#include "VokParameter.h"

#include "VokLogManage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Both counters go back to 0 once they pass this value.
constexpr unsigned int kMaxCount = 64999;
// One minute only at the one-second interval that saveParameter uses; with another invorkTimer
// interval this just counts every 60 ticks.
constexpr unsigned int kTicksPerMinute = 60;
constexpr int kSaveTimerInterval = 1000;

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

} // namespace

VokParameter::VokParameter(QObject* parent)
    : QObject(parent)
    , m_strConfigFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                        + QStringLiteral("/config"))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("VokParameter"));
    // The connection is made here; later iniBase calls add no second one, because the connection
    // is unique.
    iniBase();
}

void VokParameter::dealCommandLine(int argc, char** argv)
{
    logger()->info(QStringLiteral("VokParameter::dealCommandLine"));
    m_strUsername = m_parser.getParameterFromArgvs(argc, argv, QStringLiteral("u"));
    m_strPassword = m_parser.getParameterFromArgvs(argc, argv, QStringLiteral("p"));
    m_strHost = m_parser.getParameterFromArgvs(argc, argv, QStringLiteral("h"));
    // Login from the command line needs both a user and a password; the host may be empty.
    // clearParmeter does not reset this flag.
    if (!m_strUsername.isEmpty() && !m_strPassword.isEmpty()) {
        logger()->info(QStringLiteral("m_strUsername : %1, password : ***").arg(m_strUsername));
        m_bCmdLogin = true;
    }

    // A switch that is absent or has no value leaves the tick unchanged. A non-number gives 0, and
    // the counter is at least 1 when compared, so a 0 tick never fires.
    const auto tickOf = [&](const QString& name, unsigned int& tick) {
        if (!m_parser.isSetParameterFromargvs(argc, argv, name))
            return;
        const QString value = m_parser.getParameterFromArgvs(argc, argv, name);
        if (!value.isEmpty())
            tick = value.toUInt();
    };
    tickOf(QStringLiteral("l"), m_uLeaveMeetingTick);
    tickOf(QStringLiteral("e"), m_uEndMeetingTick);

    if (m_parser.isSetParameterFromargvs(argc, argv, QStringLiteral("c"))) {
        logger()->info(QStringLiteral("m_bStartMeeting = true"));
        m_bStartMeeting = true;
    }
    if (m_parser.isSetParameterFromargvs(argc, argv, QStringLiteral("share"))) {
        logger()->info(QStringLiteral("start share"));
        m_bStartApplyShare = true;
    }
    m_strJoinMeetingNumber = m_parser.getParameterFromArgvs(argc, argv, QStringLiteral("j"));
    // "-j 123" alone also starts a meeting, even without -c.
    if (!m_strJoinMeetingNumber.isEmpty())
        m_bStartMeeting = true;
}

QString VokParameter::getUsername() const
{
    logger()->info(QStringLiteral("VokParameter::getUsername"));
    logger()->info(QStringLiteral("m_strUsername : ") + m_strUsername);
    return m_strUsername;
}

QString VokParameter::getPassword() const
{
    return m_strPassword;
}

QString VokParameter::getHost() const
{
    return m_strHost;
}

QString VokParameter::getJionMeetingNumber() const
{
    return m_strJoinMeetingNumber;
}

QString VokParameter::getNickName() const
{
    return m_strNickName;
}

bool VokParameter::getStartMeeting() const
{
    return m_bStartMeeting;
}

bool VokParameter::getStartApplyShare() const
{
    return m_bStartApplyShare;
}

bool VokParameter::getCommandLineLogin() const
{
    return m_bCmdLogin;
}

unsigned int VokParameter::getLeaveMeetingMinis() const
{
    return m_uLeaveMeetingTick;
}

unsigned int VokParameter::getEndMeetingMinis() const
{
    return m_uEndMeetingTick;
}

void VokParameter::clearParmeter()
{
    // Only the credentials are cleared; the host and the login flag stay as they were.
    m_strUsername.clear();
    m_strPassword.clear();
}

void VokParameter::setConfID(const QString& confId)
{
    m_strJoinMeetingNumber = confId;
}

void VokParameter::setNickName(const QString& nickName)
{
    m_strNickName = nickName;
}

void VokParameter::setQuitMeetingMinis(unsigned int tick)
{
    m_uLeaveMeetingTick = tick;
}

void VokParameter::setEndMeetingMinis(unsigned int tick)
{
    m_uEndMeetingTick = tick;
}

void VokParameter::setQuitMeetingHours(unsigned int hours)
{
    m_uMeetingHours = hours;
}

void VokParameter::setEndMeetingHours(unsigned int hours)
{
    m_uMeetingHours = hours;
}

void VokParameter::invorkTimer(int ms)
{
    logger()->info(QStringLiteral("VokParameter::invorkTimer"));
    m_timer->start(ms);
}

void VokParameter::iniBase()
{
    connect(m_timer, &QTimer::timeout, this, &VokParameter::slot_timerCountTime,
            Qt::UniqueConnection);
}

void VokParameter::slot_timerCountTime()
{
    // The counter starts at 1. Example: with -l 120 at one tick a second, signal_testQuitMeeting
    // comes after about two minutes. Because the counter wraps, the same tick fires again every
    // 65000 ticks.
    ++m_uTickCount;
    if (m_uTickCount % kTicksPerMinute == 0) {
        logger()->info(QStringLiteral("1 minute passed!"));
        ++m_uMinuteCount;
    }
    if (m_uTickCount == m_uLeaveMeetingTick) {
        emit signal_testQuitMeeting();
        logger()->info(QStringLiteral(" signal_testQuitMeeting"));
    }
    if (m_uTickCount == m_uEndMeetingTick)
        emit signal_testEndMeeting();
    // At 65000 the counter is set to 0, and the next tick makes it 1.
    if (m_uTickCount > kMaxCount)
        m_uTickCount = 0;
    if (m_uMinuteCount > kMaxCount)
        m_uMinuteCount = 0;
}

void VokParameter::setTestLogFolder(const QString& folder)
{
    m_strTestLogFolder = folder;
}

QString VokParameter::testLogPath() const
{
    // By default the file sits next to the executable, with symbolic links in the folder path
    // resolved.
    const QString folder = m_strTestLogFolder.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).canonicalPath()
                               : m_strTestLogFolder;
    return folder + QStringLiteral("/Testlog.txt");
}

void VokParameter::writeTestLog(QIODevice::OpenMode mode, const QString& text)
{
    // Written as bytes: every line ends in CR LF whatever the platform. A file that
    // cannot be opened is skipped.
    QFile file(testLogPath());
    // Truncate rewrites the file and Append adds to it; when the file is missing, either mode
    // creates it.
    if (file.open(QIODevice::WriteOnly | mode))
        file.write(text.toUtf8());
}

void VokParameter::saveParameter(const QString& confId, const QString& extra)
{
    logger()->info(QStringLiteral("VokParameter::invorkTimer"));
    m_timer->start(kSaveTimerInterval);
    logger()->info(QStringLiteral("write log ") + testLogPath());
    // Username, host and extra are joined with no separator. Example: confId "42", user "a", host
    // "h" and extra "" give "strConfID is :42\r\nah\r\n".
    writeTestLog(QIODevice::Truncate, QStringLiteral("strConfID is :") + confId
                                          + QStringLiteral("\r\n") + m_strUsername + m_strHost
                                          + extra + QStringLiteral("\r\n"));
}

void VokParameter::writeMyrecord(const QString& text)
{
    logger()->info(QStringLiteral("write Autotest ") + testLogPath());
    writeTestLog(QIODevice::Append, text + QStringLiteral("\r\n"));
}

QString VokParameter::configFilePath(const QString& file) const
{
    // "../x.ini" and "sub/x.ini" are refused, and so is "a..b.ini", because any ".." is refused.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QStringLiteral(".."))) {
        logger()->warn(QStringLiteral("VokParameter: refused config file name %1").arg(file));
        return QString();
    }
    return QStringLiteral("%1/%2").arg(m_strConfigFolder, file);
}

QString VokParameter::getPropertyFromConfigFile(const QString& file, const QString& key,
                                                const QString& defaultValue) const
{
    const QString path = configFilePath(file);
    // A missing file returns an empty text, not defaultValue; the default only applies when the
    // file exists and lacks the key.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(key, defaultValue).toString();
}

bool VokParameter::setPropertyToConfigFile(const QString& file, const QString& key,
                                           const QString& value) const
{
    const QString path = configFilePath(file);
    // Only existing files are written, so no new ini file is ever created here.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue(key, value);
    // Writes now, so that status() reports the result of this write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
