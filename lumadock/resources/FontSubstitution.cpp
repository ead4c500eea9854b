/*
 * Registers one Qt font substitution per designed family, so text asking for any of them is drawn
 * with the installed CJK font.
 */
#include "FontSubstitution.h"

#include <QFont>
#include <QStringList>

void FontSubstitution::install()
{
    const QString installed = QStringLiteral("WenQuanYi Micro Hei");
    const QStringList designed = {QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                                  QStringLiteral("新宋体")};
    for (const QString& family : designed)
        QFont::insertSubstitution(family, installed);
}
