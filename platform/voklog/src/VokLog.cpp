/*
 * Forwards to the process logger's level methods, which write under module number 0.
 */
#include "VokLog.h"

#include "VokLogManage.h"

namespace Vok {

void logDebug(const QString& text)
{
    VokLogManage::instance()->debug(text);
}

void logInfo(const QString& text)
{
    VokLogManage::instance()->info(text);
}

void logWarn(const QString& text)
{
    VokLogManage::instance()->warn(text);
}

} // namespace Vok
