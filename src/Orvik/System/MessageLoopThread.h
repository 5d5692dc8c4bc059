// A message loop that runs from its construction to its destruction: the plug-in's process-wide
// model thread, on which every plug-in model is built, read, saved, restored and deleted.
#pragma once

#include "Orvik/System/MessageLoop.h"

namespace Orvik::System {

// The constructor returns once the loop runs (unless the system could not create the thread, in
// which case every InvokeSync fails); the destructor stops the loop and joins its thread. Never
// destroyed from one of its own commands.
class CMessageLoopThread : public CMessageLoop {
public:
    CMessageLoopThread() { Start(); }
    ~CMessageLoopThread() override { Stop(); }
    CMessageLoopThread(const CMessageLoopThread&) = delete;
    CMessageLoopThread& operator=(const CMessageLoopThread&) = delete;
};

} // namespace Orvik::System
