// Vectors of values (floats, texts, references to function objects) as filters publish their
// output strings, curves and surfaces, and TValueVector, the string vector behind output strings.
#pragma once

#include "Orvik/Containers/Count.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/DynamicVector.h"

namespace Orvik::Containers {

template <class T> class IConstValueVector : public virtual IConstCount {
public:
    virtual T GetValue(int index) const = 0;
};

template <class T> class IValueVector : public virtual IConstValueVector<T> {
public:
    virtual void SetValue(int index, T value) = 0;
};

// A value vector that keeps its values in `Item` objects. Only the text form exists: texts held
// in framework strings.
template <class T, class Item> class TValueVector;

template <> class TValueVector<const char*, Core::CCharString> : public virtual IValueVector<const char*> {
public:
    // `count` empty strings.
    explicit TValueVector(int count = 0) : m_strings(count) {}

    int GetCount() const override { return m_strings.size; }

    // The text of string `index`; the empty text for an empty string, never null.
    const char* GetValue(int index) const override { return m_strings.data[index].GetText(); }

    // String `index` takes a copy of `text`; null stores the empty text.
    void SetValue(int index, const char* text) override { m_strings.data[index].SetText(text, true); }

private:
    Core::TDynamicVector<Core::CCharString> m_strings;
};

} // namespace Orvik::Containers
