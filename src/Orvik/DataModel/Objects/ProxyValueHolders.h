// The value holders of the multi-thread param and string proxies, and the rule by which two param
// values differ.
#pragma once

#include "Orvik/Core/AutoLock.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/System/CriticalSection.h"

#include <atomic>
#include <cmath>

namespace Orvik::DataModel::Objects {

// Two param values differ when one is less or greater than the other, or when exactly one of them
// is NaN: two NaNs are equal, and so are +0 and -0. A NaN thus counts as a value like any other,
// and a param that once was NaN can still change.
inline bool ParamValuesDiffer(float a, float b) { return a < b || a > b || std::isnan(a) != std::isnan(b); }

// One float, read and written whole from any thread; initially 0. It needs no lock.
class CParamFloatValueHolder {
public:
    // Guards nothing: a float is read and written whole.
    class CGuard {
    public:
        explicit CGuard(CParamFloatValueHolder&) {}
    };

    CParamFloatValueHolder() = default;
    CParamFloatValueHolder(const CParamFloatValueHolder& other) : m_value(other.Get()) {}
    CParamFloatValueHolder& operator=(const CParamFloatValueHolder& other) {
        Set(other.Get());
        return *this;
    }

    float Get() const { return m_value.load(); }
    void Set(float value) { m_value.store(value); }
    bool Differs(float value) const { return ParamValuesDiffer(Get(), value); }

private:
    std::atomic<float> m_value{0.0f};
};

// A text (initially empty, never null) and a lock of its own, which guards whatever the holder's
// owner says. A copy takes the text only.
class CStringValueHolder {
public:
    // Holds the holder's lock for a scope.
    class CGuard : public Core::CAutoLock {
    public:
        explicit CGuard(CStringValueHolder& holder) : Core::CAutoLock(&holder.m_lock) {}
    };

    CStringValueHolder() = default;
    CStringValueHolder(const CStringValueHolder& other) : m_text(other.m_text) {}
    CStringValueHolder& operator=(const CStringValueHolder& other) {
        m_text = other.m_text;
        return *this;
    }

    // Never null: an empty text reads "".
    const char* Get() const { return m_text.GetText(); }
    // A null text is stored as the empty text.
    void Set(const char* text) { m_text.SetText(text, false); }
    // Null counts as the empty text.
    bool Differs(const char* text) const { return m_text.DiffersFromText(text); }

private:
    Core::CCharString m_text;
    System::CCriticalSection m_lock;
};

} // namespace Orvik::DataModel::Objects
