/*
 * Base handler that declines every terminal-state order by returning false.
 */
#include "VokSdkOrderExecBranch.h"

namespace Vok {

bool VokSdkOrderExecBranch::exec(VokSdk::eTerminalState, int, const QVariant&)
{
    return false;
}

} // namespace Vok
