/*
 * Marks the option as a command and splits its value at spaces.
 */
#include "command/DovCmdOption.h"

#include <QStringList>

DovCmdOption::DovCmdOption()
{
    setOptionType(eOption_Cmd);
}

void DovCmdOption::parseCmdValue(const QString& text)
{
    setValue(text.split(QLatin1Char(' '), Qt::KeepEmptyParts));
}
