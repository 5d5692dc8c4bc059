// A message log that keeps its messages in memory.
#include "Orvik/CoreUtilities/MemMessageLog.h"

#include <algorithm>

namespace Orvik::CoreUtilities {

// Drops levels above the maximum and appends the rest, so the vector's order is the logging order.
// At the initial maximum, the largest 32-bit value, nothing is dropped.
void CMemMessageLog::LogMessage(int type, const char* text, unsigned level) {
    if (level > m_maximumLevel)
        return;
    m_messages.push_back(CMessage{type, Core::CCharString(text), level});
}

// Removes the type's messages whatever their level; the others keep their order.
void CMemMessageLog::ClearMessages(int type) {
    std::erase_if(m_messages, [type](const CMessage& message) { return message.type == type; });
}

void CMemMessageLog::ClearAllMessages() { m_messages.clear(); }

// Applies the same level bound as LogMessage, inclusive of the maximum itself.
int CMemMessageLog::CountMessages(int type) const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(), [&](const CMessage& message) {
        return message.type == type && message.level <= m_maximumLevel;
    }));
}

int CMemMessageLog::CountAllMessages() const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [&](const CMessage& message) { return message.level <= m_maximumLevel; }));
}

} // namespace Orvik::CoreUtilities
