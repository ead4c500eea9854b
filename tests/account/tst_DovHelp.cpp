/*
 * Checks that the help window has its fixed title, size, frameless flags and label texts, that the
 * close button on its top bar hides it, and that the about page is a bare 400 by 300 widget.
 */
#include "profile/DovAbout.h"
#include "profile/DovHelp.h"

#include "VokTopBarWidget.h"

#include <QLabel>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

// The help window and the empty about page.
class tst_DovHelp : public QObject
{
    Q_OBJECT

private slots:
    void helpShowsBothExplanations()
    {
        DovHelp help;
        QCOMPARE(help.windowTitle(), QStringLiteral("使用帮助"));
        // The size is written as 640 + 12 by 440 + 38, so the window must measure exactly 652 by
        // 478.
        QCOMPARE(help.size(), QSize(640 + 12, 440 + 38));
        QVERIFY(help.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(help.windowFlags() & Qt::WindowStaysOnTopHint));
        // The labels hold rich text. Loading each one into a QTextDocument and taking its plain
        // text strips the markup, so the comparisons see only the words and line breaks.
        const auto plain = [&help](const char* name) {
            QLabel* label = help.findChild<QLabel*>(QLatin1String(name));
            QTextDocument document;
            document.setHtml(label->text());
            return document.toPlainText();
        };
        QCOMPARE(plain("label_mute"), QStringLiteral("1.全部静音的说明"));
        QCOMPARE(plain("label_mute_content"),
                 QStringLiteral("•全部静音功能仅对主持人可见\n•点击后，静音除主持人外的所有人"));
        QCOMPARE(plain("label_cyber"), QStringLiteral("2.碳积分的说明"));
        // The carbon explanation is checked only by its line count of seven and its first line,
        // not word for word.
        QCOMPARE(plain("label_cyber_content").split(QLatin1Char('\n')).size(), 7);
        QVERIFY(plain("label_cyber_content")
                    .startsWith(QStringLiteral("•私家车碳排量 = 0.51～2.34kg/公里\n")));
    }

    void titleBarClosesTheHelp()
    {
        DovHelp help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        auto* bar = help.findChild<VokTopBarWidget*>(QStringLiteral("topBar"));
        QCOMPARE(bar->height(), 48);
        // The bar spans the window and its close button lies inside it.
        QCOMPARE(bar->width(), 640);
        auto* close = bar->findChild<QToolButton*>(QStringLiteral("toolBtnClose"));
        // The close button's rectangle is mapped into the help window's coordinates and must lie
        // wholly inside the window's rect.
        QVERIFY(help.rect().contains(QRect(close->mapTo(&help, QPoint(0, 0)), close->size())));
        close->click();
        QVERIFY(!help.isVisible());
    }

    void aboutIsAnEmptyPage()
    {
        DovAbout about;
        QCOMPARE(about.objectName(), QStringLiteral("DovAbout"));
        QCOMPARE(about.size(), QSize(400, 300));
        // No children at all means the page has not even a layout or a label.
        QVERIFY(about.children().isEmpty());
    }
};

QTEST_MAIN(tst_DovHelp)
#include "tst_DovHelp.moc"
