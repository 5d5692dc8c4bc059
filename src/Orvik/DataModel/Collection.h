// Collections of the data model: a count of items, made and removed as a whole, which skins show
// as repeated widgets or sub-models and which a stored state records by its count.
#pragma once

#include "Orvik/Containers/Count.h"
#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/Disconnect.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::DataModel {

class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
public:
    // The identifier under which dynamic objects answer this interface.
    static constexpr const char* InterfaceId = "{678763D0-382C-4946-A1B9-5F13ACD72127}";

    // Raised with the new count before the items change.
    virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() = 0;
    // Raised after the items changed.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

// SetCount makes or removes items.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount {
public:
    static constexpr const char* InterfaceId = "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}";
};

} // namespace Orvik::DataModel
