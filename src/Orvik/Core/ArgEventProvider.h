// Events that hand one argument to their listeners (mouse events, redraw rectangles ...): the
// subscription interface and the provider, with the same list rules as CEventProvider.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/ListenerList.h"
#include "Orvik/Core/Notify.h"

namespace Orvik::Core {

template <class T> class TIArgEventProvider {
public:
    // Same effect as the pointer form, which implementations forward to through the virtual table.
    virtual TIArgCommand<T>* AddListener(TIArgCommand<T>& command) = 0;
    virtual TIArgCommand<T>* AddListener(TIArgCommand<T>* command) = 0;
    virtual void RemoveListener(TIArgCommand<T>* command) = 0;
    virtual void ReleaseListener(TIArgCommand<T>*& command, bool deleteIt) = 0;
    virtual ~TIArgEventProvider() = default;
};

// Everything said of CEventProvider holds here; Notify passes its argument to every listener.
template <class T> class TArgEventProvider : public virtual TIArgEventProvider<T>, public virtual TIArgNotify<T> {
public:
    TArgEventProvider() = default;

    TIArgCommand<T>* AddListener(TIArgCommand<T>& command) override { return AddListener(&command); }

    TIArgCommand<T>* AddListener(TIArgCommand<T>* command) override { return m_listeners.Add(command); }
    void RemoveListener(TIArgCommand<T>* command) override { m_listeners.RemoveAll(command); }
    void ReleaseListener(TIArgCommand<T>*& command, bool deleteIt) override { m_listeners.Release(command, deleteIt); }
    void Notify(T argument) override { m_listeners.ExecuteAll<TIArgCommand<T>>(argument); }

private:
    CListenerList m_listeners; // of TIArgCommand<T>*
};

} // namespace Orvik::Core
