/*
 * A Qt Test case for two waiting pages, built directly with no program services. It checks how
 * EnterMeetingWlg's setInfo shows captions and value labels, and the texts both pages show with
 * and without a translation catalogue. It also checks the animated movie each page plays and the
 * white background the entering page gets from the application style sheet. The helpers find
 * labels by their designed object names, so each check depends on those names staying unchanged.
 */
#include "entering/EnterMeetingWlg.h"
#include "home/waitLoginingWlg.h"

#include "VokReadQssFile.h"

#include <QLabel>
#include <QMovie>
#include <QTranslator>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Returns the text of the named child label; a name with no matching QLabel makes findChild return
// null, which is dereferenced here.
QString text(const QWidget& page, const char* name)
{
    return page.findChild<QLabel*>(QLatin1String(name))->text();
}

// Uses isHidden rather than isVisible because the page is never shown, so isVisible would be false
// for every label.
bool captionShown(const QWidget& page, const char* name)
{
    return !page.findChild<QLabel*>(QLatin1String(name))->isHidden();
}

} // namespace

class tst_WaitingPages : public QObject
{
    Q_OBJECT

private slots:
    void setInfo_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("nameShown");
        QTest::addColumn<bool>("ownerShown");
        QTest::addColumn<QString>("screenText"); // the value labels after the call
        QTest::addColumn<QString>("ownerText");

        // Each row gives the two setInfo arguments, whether each caption is shown, and the value
        // texts expected afterwards; an empty argument hides its caption and leaves its value
        // label with the earlier text.
        QTest::newRow("both") << "投影幕1"
                              << "张三" << true << true << "投影幕1"
                              << "张三";
        QTest::newRow("no owner hides its caption") << "投影幕1"
                                                    << "" << true << false << "投影幕1"
                                                    << "old owner";
        QTest::newRow("no screen hides its caption") << ""
                                                     << "张三" << false << true << "old screen"
                                                     << "张三";
        QTest::newRow("neither") << ""
                                 << "" << false << false << "old screen"
                                 << "old owner";
    }

    void setInfo()
    {
        QFETCH(QString, screen);
        QFETCH(QString, owner);
        QFETCH(bool, nameShown);
        QFETCH(bool, ownerShown);
        QFETCH(QString, screenText);
        QFETCH(QString, ownerText);

        EnterMeetingWlg page;
        // Fills both value labels with known text first, so a row with an empty argument can show
        // the earlier value surviving, e.g. "no owner hides its caption" still expects "old
        // owner".
        page.setInfo(QStringLiteral("old screen"), QStringLiteral("old owner"));
        page.setInfo(screen, owner);
        QCOMPARE(captionShown(page, "nameLabel"), nameShown);
        QCOMPARE(captionShown(page, "ownerLabel"), ownerShown);
        QCOMPARE(text(page, "screenName_label"), screenText);
        QCOMPARE(text(page, "ScreenOwner_label"), ownerText);
    }

    void pagesShowTheirTextsAndAnimation_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("texts"); // entering, name, owner, connecting
        // An empty catalogue loads nothing, so this row checks the untranslated source texts,
        // spelling included.
        QTest::newRow("source texts")
            << "" << QStringList{"entering...", "ScreenName:", "ScreenOwner:", "conneting..."};
        QTest::newRow("Chinese catalogue")
            << ":/translations/lumadock_zh.qm"
            << QStringList{"正在进入...", "投影幕名称：", "投影幕所有人：", "连接中..."};
    }

    void pagesShowTheirTextsAndAnimation()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, texts);

        QTranslator translator;
        // Texts are translated when the pages are built, so the translator is installed only
        // around the two constructors.
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }
        EnterMeetingWlg entering;
        waitLoginingWlg waiting;
        // All comparisons below run after removal, so they check the texts set while the catalogue
        // was installed.
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(entering.objectName(), QStringLiteral("enterMeeting"));
        QCOMPARE(waiting.objectName(), QStringLiteral("waitLogining"));
        QCOMPARE((QStringList{text(entering, "entering_label"), text(entering, "nameLabel"),
                              text(entering, "ownerLabel"), text(waiting, "conneting_label")}),
                 texts);
        // The casts give the initializer list one element type so the range loop can walk both
        // pages.
        for (QWidget* page : {static_cast<QWidget*>(&entering), static_cast<QWidget*>(&waiting)}) {
            QMovie* movie = page->findChild<QLabel*>(QStringLiteral("movie_label"))->movie();
            QVERIFY(movie);
            QCOMPARE(movie->fileName(), QStringLiteral(":/image/image/login.gif"));
            QCOMPARE(movie->state(), QMovie::Running);
        }
    }

    void enteringPageIsWhite()
    {
        // The style sheet applies to the whole application; the scope guard empties it again on
        // every return, including an early return from a failed QCOMPARE.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        EnterMeetingWlg page;
        // Polishing applies the style sheet before the page is grabbed.
        page.ensurePolished();
        const QImage shown = page.grab().toImage();
        // Samples three pixels in from the top-left and bottom-right corners.
        QCOMPARE(shown.pixelColor(3, 3), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(Qt::white));
    }
};

QTEST_MAIN(tst_WaitingPages)
#include "tst_WaitingPages.moc"
