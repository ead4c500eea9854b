#pragma once

#include "vokoptions_export.h"

#include <QObject>
#include <QStringList>

// Looks up switches written as "-name value" in an argument vector or a text.
// Arguments are decoded with the local 8-bit codec.
class VOKOPTIONS_EXPORT CommandParser : public QObject
{
    Q_OBJECT

public:
    explicit CommandParser(QObject* parent = nullptr);

    // The value after "-name" among argv[0..argc-1]; empty when argc is 2 or less.
    QString getParameterFromArgvs(int argc, char** argv, const QString& name) const;
    // The same over text split at blanks (leading empty parts dropped).
    QString getParameterFromQstring(const QString& text, const QString& name) const;

    bool isSetParameter(const QString& text, const QString& name) const;
    // False when argc is 1 or less.
    bool isSetParameterFromargvs(int argc, char** argv, const QString& name) const;

    QStringList getallCommandSeprate(const QString& text) const;

private:
    static QStringList argumentList(int argc, char** argv);
    static QStringList splitText(const QString& text);
    static bool isSwitch(const QString& element, const QString& name);
    static bool containsSwitch(const QStringList& list, const QString& name);
    QString getParameterValue(const QStringList& list, const QString& name) const;
};
