// Values read by copying: a reader gets its own copy of the current value, which it then owns.
// Holders that another thread writes under a lock hand their values out this way.
#pragma once

#include "Orvik/Core/Value.h"

#include <type_traits>

namespace Orvik::Core {

// What CreateValue hands out: a plain value as it is, a text as a new character array (released
// with array delete), an object seen through a reference as a pointer to a new object.
template <class T>
using TCreatedValue = std::conditional_t<std::is_reference_v<T>, std::add_pointer_t<std::remove_reference_t<T>>, T>;

template <class T> class TIConstValueFactory : public virtual IValueChangedEventProvider {
public:
    virtual TCreatedValue<T> CreateValue() const = 0;
};

template <class T> class TIValueFactory : public virtual TIConstValueFactory<T> {
public:
    virtual void SetValue(T value) = 0;
};

// A TValue read by copying: its event and SetValue are the held value's.
template <class T, class TEventProvider = CEventProvider> class TValueFactory : public virtual TIValueFactory<T> {
public:
    IEventProvider& GetValueChangedEvent() override { return m_value.GetValueChangedEvent(); }
    void SetValue(T value) override { m_value.SetValue(value); }

    // The held value itself, for its owner (copies between holders, comparisons); an object
    // holder must have been given a value first.
    T GetValue() const { return m_value.GetValue(); }

    // Texts: a new array copy, null for a null text. Objects: a Clone of the held one.
    TCreatedValue<T> CreateValue() const override {
        if constexpr (std::is_same_v<T, const char*>)
            return DuplicateText(m_value.GetValue());
        else if constexpr (std::is_reference_v<T>)
            return m_value.GetValue().Clone();
        else
            return m_value.GetValue();
    }

private:
    TValue<T, TEventProvider> m_value;
};

} // namespace Orvik::Core
