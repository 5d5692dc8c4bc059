// Values with a value-changed event: the read-only and writable interfaces and TValue, which fires
// its event once per real change. Texts and object references have their own forms below.
#pragma once

#include "Orvik/Core/Assign.h"
#include "Orvik/Core/EventProvider.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace Orvik::Core {

class IValueChangedEventProvider {
public:
    // The identifier under which dynamic objects answer this interface.
    static constexpr const char* InterfaceId = "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";

    virtual IEventProvider& GetValueChangedEvent() = 0;
    virtual ~IValueChangedEventProvider() = default;
};

template <class T> class TIConstValue : public virtual IValueChangedEventProvider {
public:
    virtual T GetValue() const = 0;
};

template <class T> class TIValue : public virtual TIConstValue<T> {
public:
    virtual void SetValue(T value) = 0;
};

// A new array copy of a text, released by its receiver with array delete; null stays null.
inline char* DuplicateText(const char* text) {
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// Whether a write of `value` over `stored` is a change. Equality is the type's own; a float or
// double NaN is never stored (it compares equal to nothing, so it would fire on every write), but a
// stored NaN (from the constructor) gives way to any number, or the value could never change again.
template <class T> bool IsValueChange(const T& stored, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value))
            return false;
        if (std::isnan(stored))
            return true;
    }
    return value != stored;
}

// A value of a plain type (bool, int, float, double, enumerations).
template <class T, class TEventProvider = CEventProvider> class TValue : public virtual TIValue<T> {
public:
    explicit TValue(T initial = T()) : m_value(initial) {}

    IEventProvider& GetValueChangedEvent() override { return m_changedEvent; }
    T GetValue() const override { return m_value; }

    // Stores and then fires, so listeners read the new value; an equal value fires nothing.
    void SetValue(T value) override {
        if (!IsValueChange(m_value, value))
            return;
        m_value = value;
        m_changedEvent.Notify();
    }

private:
    TEventProvider m_changedEvent;
    T m_value;
};

// A text value: its own copy of the text, or null (null until the first write). The copy lives in
// a buffer that is kept and reused for every later text that fits, so a value rewritten with texts
// of similar length stops allocating.
template <class TEventProvider> class TValue<const char*, TEventProvider> : public virtual TIValue<const char*> {
public:
    TValue() = default;
    ~TValue() override { delete[] m_buffer; }
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEvent() override { return m_changedEvent; }
    const char* GetValue() const override { return m_null ? nullptr : m_buffer; }

    // A change is a different pointer, except that two texts are compared character by character:
    // null and the empty text differ, and the value's own text written back is no change.
    void SetValue(const char* text) override {
        const char* held = GetValue();
        const bool same = text == held || (text != nullptr && held != nullptr && std::strcmp(text, held) == 0);
        if (same)
            return;
        if (text == nullptr) {
            m_null = true;
        } else {
            const std::size_t size = std::strlen(text) + 1;
            if (size <= m_capacity) {
                std::memmove(m_buffer, text, size); // `text` may point into the buffer
            } else {
                char* copy = DuplicateText(text); // before the old buffer goes: `text` may point into it
                delete[] m_buffer;
                m_buffer = copy;
                m_capacity = size;
            }
            m_null = false;
        }
        m_changedEvent.Notify();
    }

    // Takes over an array-new text (or null) made for it, instead of copying one: compared as
    // SetValue compares, the held text is freed and the new array kept either way, and the event
    // fires only when the texts differ.
    void TakeText(char* text) {
        const char* held = GetValue();
        const bool same = held == text || (text != nullptr && held != nullptr && std::strcmp(text, held) == 0);
        if (text != m_buffer)
            delete[] m_buffer;
        m_buffer = text;
        m_capacity = text != nullptr ? std::strlen(text) + 1 : 0;
        m_null = text == nullptr;
        if (!same)
            m_changedEvent.Notify();
    }

private:
    TEventProvider m_changedEvent;
    char* m_buffer = nullptr; // owned, array new, m_capacity bytes
    std::size_t m_capacity = 0;
    bool m_null = true;
};

// A value that is an object seen through a const reference (a function, a surface): the holder
// keeps its own copy, null until the first write; read it only after it was given a value. When
// the held copy can take the new object's state in place (TIAssign, same class) it does, and no
// new copy is made: a curve published again and again reuses the holder's storage.
template <class U, class TEventProvider> class TValue<const U&, TEventProvider> : public virtual TIValue<const U&> {
public:
    TValue() = default;
    ~TValue() override { delete m_object; }
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEvent() override { return m_changedEvent; }
    const U& GetValue() const override { return *m_object; }

    // Objects are not compared: every write fires. A clone is made before the old object goes,
    // so writing the held object back is safe.
    void SetValue(const U& object) override {
        if (&object != m_object && (m_assign == nullptr || !m_assign->AssignFrom(object))) {
            U* copy = object.Clone();
            delete m_object;
            m_object = copy;
            // Looked up once per copy rather than once per write: the cast across the
            // interfaces costs more than copying a small curve.
            m_assign = dynamic_cast<TIAssign<U>*>(copy);
        }
        m_changedEvent.Notify();
    }

    // Takes over a new object made for it (never null), instead of copying one: the held object is
    // deleted and the event fires, as for every write.
    void TakeValue(U* object) {
        if (object != m_object) {
            delete m_object;
            m_object = object;
            m_assign = dynamic_cast<TIAssign<U>*>(object);
        }
        m_changedEvent.Notify();
    }

private:
    TEventProvider m_changedEvent;
    U* m_object = nullptr;           // owned
    TIAssign<U>* m_assign = nullptr; // m_object seen as assignable, null when it is not
};

} // namespace Orvik::Core
