// The exposure of a skin model: exact names by hash, wildcard patterns by a non-recursive match.
#include "Orvik/SkinEngine/SkinModelExposure.h"

#include "Orvik/CoreUtilities/TextUtilities.h"

namespace Orvik::SkinEngine {

// Sorts recorded names into two sets, wildcard patterns and hashed exact names, and answers
// queries from both. The flag queries all end in IsExposed: directly for the id itself, and
// through IsAnySuffixExposed for names built from the id and a suffix. An answer covers only what
// has been recorded so far, so names have to be exposed before a reader asks about them.
void CSkinModelExposure::Expose(const char* name) {
    if (CoreUtilities::HasWildcard(name))
        m_wildcardPatterns.emplace(name);
    else
        m_exactNames.emplace(Containers::KeyText(name));
}

bool CSkinModelExposure::IsExposed(const char* name) const {
    if (m_exactNames.find(name) != m_exactNames.end())
        return true;
    for (const Core::CCharString& pattern : m_wildcardPatterns) {
        if (CoreUtilities::MatchWildcard(name, pattern.GetText()))
            return true;
    }
    return false;
}

bool CSkinModelExposure::IsAnySuffixExposed(const char* id, std::initializer_list<const char*> suffixes) const {
    Core::CCharString name;
    for (const char* suffix : suffixes) {
        // The buffer is reused, so it restarts from the id each round; otherwise the second suffix
        // would be tested as "a.x_info.y_info" instead of "a.y_info".
        name.SetText(id, false);
        name.Append(suffix, false);
        if (IsExposed(name.GetText()))
            return true;
    }
    return false;
}

// With "gain" and "gain.m*" recorded, the id "gain" gives 1 + 8 + 16 = 25: the object, its minimum
// and its maximum.
unsigned CSkinModelExposure::GetParamExposure(const char* id) const {
    // All five names are always tested.
    unsigned flags = GetObjectExposure(id);
    if (IsAnySuffixExposed(id, {".info"}))
        flags |= kExposeInfo;
    if (IsAnySuffixExposed(id, {".default"}))
        flags |= kExposeDefault;
    if (IsAnySuffixExposed(id, {".min"}))
        flags |= kExposeMin;
    if (IsAnySuffixExposed(id, {".max"}))
        flags |= kExposeMax;
    return flags;
}

unsigned CSkinModelExposure::GetObjectExposure(const char* id) const { return IsExposed(id) ? kExposeObject : 0u; }

unsigned CSkinModelExposure::GetCurveExposure(const char* id) const {
    // The parentheses are needed because | binds tighter than ?:, which would otherwise drop
    // kExposeObject from the result.
    return GetObjectExposure(id) | (IsAnySuffixExposed(id, {".x_info", ".y_info"}) ? kExposeInfo : 0u);
}

unsigned CSkinModelExposure::GetSurfaceExposure(const char* id) const {
    return GetObjectExposure(id) | (IsAnySuffixExposed(id, {".x_info", ".y_info", ".z_info"}) ? kExposeInfo : 0u);
}

} // namespace Orvik::SkinEngine
