/*
 * Manages the login autostart entry: setAutoStart either deletes the entry file or builds its text
 * and writes it whole. autoStartFile derives where the entry lives from the user's config folder
 * and the application name, and autoStartExec turns the program's path into an Exec= value. Both
 * are worked out afresh on each call, so the entry follows the current application name and path.
 */
#include "system/DovTools.h"

#include "VokLogManage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

bool DovTools::setAutoStart(bool on)
{
    const QString file = autoStartFile();
    const QString program = QCoreApplication::applicationFilePath();
    Vok::VokLogManage::instance()->info(
        QStringLiteral("DovTools::setAutoStart %1 %2 for %3")
            .arg(on ? QStringLiteral("on") : QStringLiteral("off"), file, program));

    if (!on) {
        // An entry that is already absent counts as removed; only a failed removal of an existing
        // file fails.
        if (QFile::exists(file) && !QFile::remove(file)) {
            Vok::VokLogManage::instance()->warn(
                QStringLiteral("DovTools::setAutoStart cannot remove %1").arg(file));
            return false;
        }
        return true;
    }

    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(QCoreApplication::applicationName(), autoStartExec(program));
    // The autostart folder may not exist yet, so it and its parents are created; if that fails,
    // the save below cannot open and reports it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was; the && chain stops at the first failing step.
    QSaveFile save(file);
    const bool ok = save.open(QIODevice::WriteOnly) && save.write(entry.toUtf8()) >= 0
                    && save.commit();
    if (!ok) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("DovTools::setAutoStart cannot write %1: %2")
                .arg(file, save.errorString()));
    }
    return ok;
}

QString DovTools::autoStartFile()
{
    // For example, with the config location /home/u/.config and application name App, the entry is
    // /home/u/.config/autostart/App.desktop.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + QCoreApplication::applicationName()
           + QStringLiteral(".desktop");
}

QString DovTools::autoStartExec(const QString& program)
{
    // Inside a quoted argument '"', '`', '$' and '\' take a backslash; '%' is written "%%"
    // so that it is not read as a field code.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // For example, /opt/a$b%c becomes "/opt/a\$b%%c" here, and the desktop-entry step below
        // doubles the backslash, giving "/opt/a\\$b%%c".
        quoted += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
    }
    quoted += QLatin1Char('"');
    // The whole value is a desktop-entry string, whose own escapes come on top.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return quoted;
}
