/*
 * Sets up the settings dialog's empty about page: its name, size and title.
 */
#include "DovAbout.h"

DovAbout::DovAbout(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DovAbout"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
}
