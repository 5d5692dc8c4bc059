// The abstract sink for diagnostic messages: readers of skins and models report errors, warnings
// and information through it; the owner decides what to keep and how to show them.
#pragma once

namespace Orvik::Core {

class IMessageLog {
public:
    // Message types as the framework's callers use them.
    enum EMessageType { kError = 0, kWarning = 1, kInformation = 2 };

    virtual void LogMessage(int type, const char* text, unsigned level) = 0;
    virtual ~IMessageLog() = default;
};

} // namespace Orvik::Core
