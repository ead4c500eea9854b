#include "DovStartup.h"

#include <QtTest>

#include <QApplication>
#include <QTranslator>

class tst_DovStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void languageChoosesTheTranslation_data();
    void languageChoosesTheTranslation();
    void lookSetsIconFontsAndStyleSheets();
};

void tst_DovStartup::initTestCase()
{
    QCOMPARE(QCoreApplication::applicationName(), QString("lumadock"));
}

void tst_DovStartup::languageChoosesTheTranslation_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("home"); // how the login window titles its home page
    const QString zh = ":/translations/lumadock_zh.qm";
    const QString en = ":/translations/lumadock_en.qm";
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << en
                                  << "DovHome";
    QTest::newRow("English (UK)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << en
                                  << "DovHome";
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << zh << "首页-未登录";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << zh << "首页-未登录";
    QTest::newRow("C locale") << QLocale::c() << zh << "首页-未登录";
}

void tst_DovStartup::languageChoosesTheTranslation()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, file);
    QFETCH(QString, home);
    QCOMPARE(DovStartup::translationFile(locale), file);

    QTranslator translator;
    QVERIFY(DovStartup::installTranslation(translator, locale));
    QCOMPARE(QCoreApplication::translate("LoginMainWindow", "DovHome"), home);
    QCoreApplication::removeTranslator(&translator);
}

void tst_DovStartup::lookSetsIconFontsAndStyleSheets()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(app->styleSheet().isEmpty());
    QCOMPARE(DovStartup::styleSheetFolder(), QString(":/qss/lumadock/"));

    DovStartup::installLook(*app);
    QVERIFY(!app->windowIcon().isNull());
    QVERIFY(!app->windowIcon().pixmap(48, 48).isNull());
    QVERIFY(!app->styleSheet().isEmpty());
    QFile sheet(":/qss/lumadock/application.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(app->styleSheet().contains(QString::fromUtf8(sheet.readAll()).trimmed()));
    QCOMPARE(QFont::substitute("Microsoft YaHei").toLower(), QString("wenquanyi micro hei"));
}

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("lumadock");
    QApplication app(argc, argv);
    tst_DovStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovStartup.moc"
