// The listeners a viewer keeps on the live object it follows: the object's value change runs the
// viewer's Update, and its begin and end capture fire the viewer's own capture events.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/Update.h"
#include "Orvik/DataModel/CaptureObject.h"

namespace Orvik::DataModel::Controls {

// Owned by the viewer; the events are never owners of these listeners.
class CObjectRelay {
public:
    CObjectRelay(Core::IUpdate& viewer, Core::CEventProvider& beginCaptureEvent, Core::CEventProvider& endCaptureEvent)
        : m_update(&viewer, &Core::IUpdate::Update), m_beginRelay(&beginCaptureEvent, &Core::CEventProvider::Notify),
          m_endRelay(&endCaptureEvent, &Core::CEventProvider::Notify) {}
    CObjectRelay(const CObjectRelay&) = delete;
    CObjectRelay& operator=(const CObjectRelay&) = delete;

    template <class T> void Attach(TIConstCaptureValue<T>& object) {
        object.GetValueChangedEvent().AddListener(&m_update);
        object.GetBeginCaptureEvent().AddListener(&m_beginRelay);
        object.GetEndCaptureEvent().AddListener(&m_endRelay);
    }

    // Harmless when the listeners are not attached to `object`.
    template <class T> void Detach(TIConstCaptureValue<T>& object) {
        object.GetValueChangedEvent().RemoveListener(&m_update);
        object.GetBeginCaptureEvent().RemoveListener(&m_beginRelay);
        object.GetEndCaptureEvent().RemoveListener(&m_endRelay);
    }

    // The value-change listener, for viewers that also run Update on other events.
    Core::ICommand& GetUpdateCommand() { return m_update; }

private:
    Core::TCommand<Core::IUpdate> m_update;
    Core::TCommand<Core::CEventProvider> m_beginRelay;
    Core::TCommand<Core::CEventProvider> m_endRelay;
};

} // namespace Orvik::DataModel::Controls
