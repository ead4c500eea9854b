/*
 * Checks that FontSubstitution::install maps each designed family, by its Latin or Chinese name,
 * to exactly one substitute, the installed family, and that a font asked for by that family then
 * resolves to it. install runs twice per row, so a repeated call must leave the substitute list at
 * one entry.
 */
#include "FontSubstitution.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>

namespace {
const QString kInstalled = QStringLiteral("WenQuanYi Micro Hei");
}

class tst_FontSubstitution : public QObject
{
    Q_OBJECT

private slots:
    void designedFamilyRendersInTheInstalledFont_data();
    void designedFamilyRendersInTheInstalledFont();
};

void tst_FontSubstitution::designedFamilyRendersInTheInstalledFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("latin name") << "Microsoft YaHei";
    QTest::newRow("chinese name") << "微软雅黑";
    QTest::newRow("song") << "新宋体";
}

void tst_FontSubstitution::designedFamilyRendersInTheInstalledFont()
{
    QFETCH(QString, family);
    FontSubstitution::install();
    FontSubstitution::install(); // a second start-up call adds nothing
    const QStringList substitutes = QFont::substitutes(family);
    QCOMPARE(substitutes.size(), 1);
    // Case is ignored in the substitute name, but the family QFontInfo resolves below must equal
    // kInstalled exactly.
    QCOMPARE(substitutes.first().compare(kInstalled, Qt::CaseInsensitive), 0);
    QFont font(family);
    font.setPixelSize(14);
    QCOMPARE(QFontInfo(font).family(), kInstalled);
}

QTEST_MAIN(tst_FontSubstitution)
#include "tst_FontSubstitution.moc"
