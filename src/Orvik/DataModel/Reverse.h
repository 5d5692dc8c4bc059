// Reversal of a mapping between a value and its view, shared by viewer configurations and links.
#pragma once

#include "Orvik/Core/EventProvider.h"

namespace Orvik::DataModel {

class IReverse {
public:
    virtual void SetReversed(bool reversed) = 0;
    virtual bool IsReversed() const = 0;
    // Implementations fire it after the reversed state changed.
    virtual Core::IEventProvider& GetReversedChangedEvent() = 0;
    virtual ~IReverse() = default;
};

} // namespace Orvik::DataModel
