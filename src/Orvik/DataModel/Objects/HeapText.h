// A description's own text as a plain heap copy that may be null: param, curve, surface and
// product descriptions keep their texts this way, so a text never set reads back as null.
#pragma once

#include "Orvik/Core/Value.h"

#include <utility>

namespace Orvik::DataModel::Objects {

class CHeapText {
public:
    explicit CHeapText(const char* text = nullptr) : m_text(Core::DuplicateText(text)) {}
    CHeapText(const CHeapText& other) : m_text(Core::DuplicateText(other.m_text)) {}
    CHeapText& operator=(const CHeapText& other) {
        Set(other.m_text);
        return *this;
    }
    ~CHeapText() { delete[] m_text; }

    const char* Get() const { return m_text; }

    // Null clears the text. The copy is made before the old text goes, so a text may be replaced
    // by a part of itself.
    void Set(const char* text) { delete[] std::exchange(m_text, Core::DuplicateText(text)); }

private:
    char* m_text; // owned, array new; may be null
};

} // namespace Orvik::DataModel::Objects
