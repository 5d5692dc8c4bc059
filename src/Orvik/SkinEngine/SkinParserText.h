// What the skin parser's source files share: the names of the preprocessor elements, the limit
// messages logged once per read, and the concatenation its messages are built with.
#pragma once

#include "Orvik/Core/CharString.h"

#include <initializer_list>

namespace Orvik::SkinEngine::ParserText {

constexpr const char* kRepeatElementName = "REPEAT";
constexpr const char* kTemplateElementName = "TEMPLATE";
constexpr const char* kRepeatTemplateId = "RepeatTemplate";

// The limit messages, each logged once per read (one bit each).
enum ELimit : unsigned int {
    kNestingLimit = 1u << 0,
    kBudgetLimit = 1u << 1,
    kChainLimit = 1u << 2,
    kSubstitutionLimit = 1u << 3,
    kFileNestingLimit = 1u << 4,
    kVariableTextLimit = 1u << 5,
    kFileReadsLimit = 1u << 6,
};

// Raises an element depth for its own lifetime, also when a read is stopped through it.
class CDepthRaise {
public:
    explicit CDepthRaise(int& depth) : m_depth(depth) { ++m_depth; }
    CDepthRaise(const CDepthRaise&) = delete;
    CDepthRaise& operator=(const CDepthRaise&) = delete;
    ~CDepthRaise() { --m_depth; }

private:
    int& m_depth;
};

inline Core::CCharString Concatenate(std::initializer_list<const char*> pieces) {
    Core::CCharString text;
    for (const char* piece : pieces)
        text.Append(piece, false);
    return text;
}

} // namespace Orvik::SkinEngine::ParserText
