#include "DovStartup.h"

#include "FontSubstitution.h"
#include "VokReadQssFile.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>

QString DovStartup::translationFile(const QLocale& locale)
{
    return locale.language() == QLocale::English ? QStringLiteral(":/translations/lumadock_en.qm")
                                                 : QStringLiteral(":/translations/lumadock_zh.qm");
}

bool DovStartup::installTranslation(QTranslator& translator, const QLocale& locale)
{
    const bool loaded = translator.load(translationFile(locale));
    QCoreApplication::installTranslator(&translator);
    return loaded;
}

QString DovStartup::styleSheetFolder()
{
    return QStringLiteral(":/qss/") + QCoreApplication::applicationName() + QLatin1Char('/');
}

void DovStartup::installLook(QApplication& app)
{
    FontSubstitution::install();
    app.setWindowIcon(QIcon(QStringLiteral(":/image/image/dov_logo.ico")));
    VokReadQssFile reader;
    app.setStyleSheet(reader.readAllQssFile(styleSheetFolder()));
}
