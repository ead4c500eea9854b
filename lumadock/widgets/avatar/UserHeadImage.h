#pragma once

#include <QPixmap>
#include <QString>

// Round head pictures of a user's avatar.
//
// Composition kinds: 0 an 84 x 84 head, 2 a 110 x 110 head with a border, any other a
// 30 x 30 head with a light ring. The corners outside the circle are transparent.

// Composes a head from any picture, a resource path or a file; the picture is stretched
// to the square.
QPixmap userHeadPixmap(const QString& picturePath, int kind);

// The head of an avatar key "icon_01" to "icon_25" in size kind 0 or 1 (84 x 84, the same
// pictures) or 2 (110 x 110 with border). An unknown key or size kind gives an empty
// picture. Each head is composed on its first use; GUI thread only.
QPixmap userHeadImage(const QString& avatarKey, int sizeKind);
