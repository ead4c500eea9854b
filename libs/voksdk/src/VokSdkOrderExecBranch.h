#pragma once

#include "VokSdk.h"

#include <QVariant>

namespace Vok {

// One handler that VokSdk::modifyTerminalState asks in turn; the first that answers
// true ends the search. This one answers false to everything.
class VokSdkOrderExecBranch
{
public:
    virtual ~VokSdkOrderExecBranch() = default;
    virtual bool exec(VokSdk::eTerminalState state, int termId, const QVariant& value);
};

} // namespace Vok
