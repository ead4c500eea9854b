#include "UserHeadImage.h"

#include <QHash>
#include <QImage>
#include <QPainter>

namespace {

struct HeadKind
{
    int side;
    const char* mould;
};

HeadKind headKind(int kind)
{
    switch (kind) {
    case 0:
        return {84, ":/image/image/userImage/head_mould_84_80.png"};
    case 2:
        return {110, ":/image/image/userImage/head_mould_110_110.png"};
    default:
        return {30, ":/image/image/userImage/head_mould_30_30.png"};
    }
}

// Heads already composed, by size kind and avatar key; each is composed on first use.
QHash<QString, QPixmap>& headCache(int sizeKind)
{
    static QHash<QString, QPixmap> caches[3];
    return caches[sizeKind];
}

bool isAvatarKey(const QString& key)
{
    if (key.size() != 7 || !key.startsWith(QLatin1String("icon_")) || !key.at(5).isDigit()
        || !key.at(6).isDigit())
        return false;
    const int number = key.midRef(5).toInt();
    return number >= 1 && number <= 25;
}

} // namespace

QPixmap userHeadPixmap(const QString& picturePath, int kind)
{
    const HeadKind head = headKind(kind);
    const QSize square(head.side, head.side);
    const QPixmap picture =
        QPixmap(picturePath).scaled(square, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    // The mould is opaque where the head is cut away: drawn over it with Xor, the picture
    // stays where the mould is transparent and both vanish where it is opaque.
    QImage result =
        QImage(QLatin1String(head.mould)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_Xor);
        painter.drawPixmap(0, 0, picture);
        if (kind != 0 && kind != 2) {
            painter.setPen(QColor(234, 234, 234));
            painter.drawEllipse(QRect(QPoint(0, 0), square));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(result);
    if (kind == 2) {
        QPainter painter(&pixmap);
        painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/image/image/head_border.png")));
    }
    return pixmap;
}

QPixmap userHeadImage(const QString& avatarKey, int sizeKind)
{
    if (sizeKind < 0 || sizeKind > 2 || !isAvatarKey(avatarKey))
        return QPixmap();
    QHash<QString, QPixmap>& cache = headCache(sizeKind);
    auto found = cache.find(avatarKey);
    if (found == cache.end())
        found = cache.insert(
            avatarKey,
            userHeadPixmap(QStringLiteral(":/image/image/userImage/%1.jpg").arg(avatarKey.mid(5)),
                           sizeKind == 2 ? 2 : 0));
    return found.value();
}
