/*
 * Showing is skipped when the part is not explicitly hidden; hiding always applies.
 */
#include "VokPartVisibility.h"

#include <QWidget>

void VokPartVisibility::setVisible(QWidget* part, bool visible)
{
    if (visible && !part->isHidden())
        return;
    part->setVisible(visible);
}
