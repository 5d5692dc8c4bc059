// The cross-thread service: runs commands on the invoker's own thread, waiting for them or not.
// Message loops, command batchers and the GUI's invoker windows implement it.
#pragma once

#include "Orvik/Core/Command.h"

namespace Orvik::System {

// With takeOwnership the invoker deletes the command after running it, or when it discards it.
class IThreadInvoker {
public:
    // Returns after the command has run on the invoker's thread.
    virtual bool InvokeSync(Core::ICommand* command, bool takeOwnership) = 0;
    // Returns at once; the command runs later on the invoker's thread.
    virtual bool InvokeAsync(Core::ICommand* command, bool takeOwnership) = 0;
    virtual ~IThreadInvoker() = default;
};

} // namespace Orvik::System
