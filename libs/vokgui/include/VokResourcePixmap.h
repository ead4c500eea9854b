#pragma once

#include "vokgui_export.h"

#include <QPixmap>

class QString;

// A picture compiled into the program, decoded once and then taken from the pixmap cache
// by its path. Pictures in the resources never change while the program runs, so their
// path is key enough; QPixmap's own cache would first ask the resource for its date and
// size on every load, which costs more than the copy. A path outside the resources is
// simply loaded.
class VOKGUI_EXPORT VokResourcePixmap
{
public:
    static QPixmap load(const QString& path);
};
