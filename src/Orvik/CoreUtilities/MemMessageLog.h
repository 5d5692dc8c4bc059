// A message log that keeps every message in memory, in logging order, with counts per type.
// The skin window owns one while it loads a skin and lists its messages to the user afterwards.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/MessageLog.h"

#include <vector>

namespace Orvik::CoreUtilities {

class CMemMessageLog : public Core::IMessageLog {
public:
    struct CMessage {
        int type;
        Core::CCharString text; // an own copy of the logged text
        unsigned int level;
    };

    CMemMessageLog() = default;

    void LogMessage(int type, const char* text, unsigned level) override;
    ~CMemMessageLog() override = default;
    virtual void ClearMessages(int type);
    virtual void ClearAllMessages();
    virtual int CountMessages(int type) const;
    virtual int CountAllMessages() const;

    // The kept messages, first to last.
    const std::vector<CMessage>& GetMessages() const { return m_messages; }
    unsigned int GetMaximumLevel() const { return m_maximumLevel; }

private:
    unsigned int m_maximumLevel = 0xFFFFFFFFu; // keep every message
    std::vector<CMessage> m_messages;
};

} // namespace Orvik::CoreUtilities
