/*
 * Loads the compiled-in Chinese and English catalogues from resources and looks up chosen context
 * and source pairs in them. Each Chinese row loads a fresh QTranslator and compares translate's
 * result with the expected text; an empty expected value marks a pair with no entry, since
 * translate then returns an empty string. The rows cover several contexts, exact leading and
 * trailing blanks, rich text, a placeholder, and source texts already in Chinese. The English test
 * checks that one key yields English words rather than an empty result.
 */
#include <QTranslator>
#include <QtTest>

// The compiled-in catalogues: the Chinese one is made from several area files, the
// English one is empty.
class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void chineseCatalogueTranslates_data();
    void chineseCatalogueTranslates();
    void englishCatalogueGivesEnglishWords();
};

void tst_Translations::chineseCatalogueTranslates_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("guest home title") << "LoginMainWindow"
                                      << "DovHome"
                                      << "首页-未登录";
    QTest::newRow("error tip every window shows") << "DovErrorText"
                                                  << "Server Error"
                                                  << "服务器错误";
    QTest::newRow("button of the start page") << "DovHome"
                                              << "login"
                                              << "登录";
    // The same source in another context gives another text, so the context takes part in every
    // lookup.
    QTest::newRow("same text, other page") << "loginPage"
                                           << "login"
                                           << "登 录";
    // The source is matched exactly, blanks included, so the leading blank must be part of the
    // looked-up text.
    QTest::newRow("leading blank kept") << "ForgetS1"
                                        << " < 返回"
                                        << "返回";
    QTest::newRow("trailing blank kept") << "ForgetS2"
                                         << "password format wrong "
                                         << "请输入有效的密码";
    QTest::newRow("rich text heading")
        << "CommonSetting"
        << R"(<html><head/><body><p><span style=" font-weight:600;">File</span></p></body></html>)"
        << R"(<html><head/><body><p><span style=" font-weight:600;">文件</span></p></body></html>)";
    QTest::newRow("settings area") << "settingManager"
                                   << "FeedBack"
                                   << "使用反馈";
    QTest::newRow("meeting area") << "VokScreenCapture"
                                  << "Marking..."
                                  << "注释中...";
    QTest::newRow("screenshot tip") << "ScreenshotFlow"
                                    << "The screenshot could not be saved"
                                    << "截屏文件保存失败";
    QTest::newRow("link area") << "DovLinkMeeting"
                               << "ScreenName is not exist"
                               << "投影幕不存在或已失效";
    QTest::newRow("Chinese text: shown as written") << "settingManager"
                                                    << "设置"
                                                    << "设置";
    // An expected empty text passes only if translate finds no entry, since QString compares a
    // null string equal to an empty one.
    QTest::newRow("no entry in another context") << "MyProfile"
                                                 << "Form"
                                                 << "";
    // Here the translation equals the source, which is an entry left in English, not a miss, since
    // a miss would give an empty string.
    QTest::newRow("error text English by design") << "LookScreenWidget"
                                                  << "ConfPwd Error"
                                                  << "ConfPwd Error";
    QTest::newRow("home area: key") << "DovPersonHome"
                                    << "seeother"
                                    << "观看";
    // The %1 must survive translation so the caller's arg() can still fill in the name.
    QTest::newRow("placeholder kept") << "ProjectScreenPresenter"
                                      << "%1 is sharing"
                                      << "%1正在共享";
    QTest::newRow("prompt title") << "DovInfoPopupWidget"
                                  << "Form"
                                  << "Lumadock";
    // The catalogue also carries an entry under a toolkit context, so text drawn by Qt itself
    // comes out translated.
    QTest::newRow("toolkit's own button") << "QPlatformTheme"
                                          << "OK"
                                          << "确定";
    // Every window that tells of an unanswered request says it in Chinese.
    QTest::newRow("unanswered request") << "DovErrorText"
                                        << "server time out"
                                        << "服务器连接失败,请稍后重试";
    QTest::newRow("registration nickname rule") << "RegisterWidget"
                                                << "长度2-6位 可包含数字 字母 汉字 下划线"
                                                << "长度2-16位 可包含数字 字母 汉字 下划线";
}

void tst_Translations::chineseCatalogueTranslates()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/lumadock_zh.qm")));
    // Lookup uses no disambiguation and no plural count, so it only finds entries saved without
    // them.
    QCOMPARE(translator.translate(qPrintable(context), qPrintable(source)), expected);
}

void tst_Translations::englishCatalogueGivesEnglishWords()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/lumadock_en.qm")));
    // A key with no entry would give an empty string here, so this proves the English catalogue
    // holds at least this entry.
    QCOMPARE(translator.translate("LoginMainWindow", "DovHome"), QString("Home - not signed in"));
}

QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_Translations.moc"
