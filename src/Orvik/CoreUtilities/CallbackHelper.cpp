// The subscription that lasts as long as its helper.
#include "Orvik/CoreUtilities/CallbackHelper.h"

namespace Orvik::CoreUtilities {

CCallbackHelper::CCallbackHelper(Core::IEventProvider* event, Core::ICommand* listener)
    : m_event(event), m_listener(listener) {
    if (m_event != nullptr && m_listener != nullptr)
        m_event->AddListener(m_listener);
}

CCallbackHelper::~CCallbackHelper() {
    if (m_event != nullptr && m_listener != nullptr)
        m_event->RemoveListener(m_listener);
}

} // namespace Orvik::CoreUtilities
