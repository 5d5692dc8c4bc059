// Test helper: a small read-only/writable interface pair and an item class that implements it,
// for exercising the framework's collections, mappers and iterators. Items count themselves.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

#include <initializer_list>

namespace OrvikTest {

class IConstLabel {
public:
    virtual const char* GetName() const = 0;
    virtual ~IConstLabel() = default;
};

class ILabel : public virtual IConstLabel {
public:
    virtual void SetName(const char* name) = 0;
};

class CLabel : public virtual ILabel {
public:
    CLabel() { ++liveCount; }
    explicit CLabel(const char* name) : m_name(name) { ++liveCount; }
    explicit CLabel(const IConstLabel& source) : m_name(source.GetName()) { ++liveCount; }
    CLabel(const CLabel& other) : IConstLabel(), ILabel(), m_name(other.m_name) { ++liveCount; }
    CLabel& operator=(const CLabel& other) {
        m_name = other.m_name;
        return *this;
    }
    ~CLabel() override { --liveCount; }

    const char* GetName() const override { return m_name.GetText(); }
    void SetName(const char* name) override { m_name.SetText(name, true); }

    // The item's own copy operation, as collections call it.
    void CopyFrom(const IConstLabel& source) {
        m_name.SetText(source.GetName(), true);
        ++copyFromCalls;
    }

    int copyFromCalls = 0;
    static inline int liveCount = 0; // items alive in this process

private:
    Orvik::Core::CCharString m_name;
};

using CLabels = Orvik::CoreUtilities::TDynamicCollection<CLabel, ILabel>;

// A collection of labels with the given names, in order.
inline CLabels MakeLabels(std::initializer_list<const char*> names) {
    CLabels labels(static_cast<int>(names.size()));
    int i = 0;
    for (const char* name : names)
        labels.GetAt(i++)->SetName(name);
    return labels;
}

} // namespace OrvikTest
