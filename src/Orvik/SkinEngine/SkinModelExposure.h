// The exposure of a skin model: the names that a skin and its model sources refer to, exact or
// with '*' wildcards. Model readers build only the objects, description objects and derived params
// whose names are exposed, and ask here which ones before they create an object.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Core/CharString.h"

#include <cstring>
#include <initializer_list>
#include <set>

namespace Orvik::SkinEngine {

// The exposure flags of an id: which of the object's names are referred to. A suffixed name is the
// id followed by the suffix.
enum EExposureFlags : unsigned {
    kExposeObject = 1,  // the id itself
    kExposeInfo = 2,    // its description objects: ".info"; ".x_info", ".y_info" (, ".z_info")
    kExposeDefault = 4, // ".default"
    kExposeMin = 8,     // ".min"
    kExposeMax = 16,    // ".max"
    kExposeAll = 31,
};

// Names only accumulate: nothing is ever withdrawn. The query operations take non-null names.
class ISkinModelExposure {
public:
    // Records a name: into the patterns when it contains '*', else into the exact names (null
    // records the empty name). A name already recorded is not stored again.
    virtual void Expose(const char* name) = 0;
    // kExposeObject, kExposeInfo (".info"), kExposeDefault, kExposeMin and kExposeMax by name.
    virtual unsigned GetParamExposure(const char* id) const = 0;
    // kExposeObject or 0: strings, actions, collections and every kind without derived objects.
    virtual unsigned GetObjectExposure(const char* id) const = 0;
    // kExposeObject, plus kExposeInfo when ".x_info" or ".y_info" is exposed.
    virtual unsigned GetCurveExposure(const char* id) const = 0;
    // kExposeObject, plus kExposeInfo when ".x_info", ".y_info" or ".z_info" is exposed.
    virtual unsigned GetSurfaceExposure(const char* id) const = 0;
    // An exact name, else the first pattern that matches the whole name (case-sensitive).
    virtual bool IsExposed(const char* name) const = 0;
    virtual ~ISkinModelExposure() = default;
};

// Exact names are found by one hash lookup; the patterns are tried one by one only after that
// lookup missed, so a skin without wildcards pays nothing for them. No lock.
class CSkinModelExposure : public virtual ISkinModelExposure {
public:
    CSkinModelExposure() = default;
    CSkinModelExposure(const CSkinModelExposure&) = delete;
    CSkinModelExposure& operator=(const CSkinModelExposure&) = delete;

    void Expose(const char* name) override;
    unsigned GetParamExposure(const char* id) const override;
    unsigned GetObjectExposure(const char* id) const override;
    unsigned GetCurveExposure(const char* id) const override;
    unsigned GetSurfaceExposure(const char* id) const override;
    bool IsExposed(const char* name) const override;

private:
    // Ascending by unsigned byte, as strcmp compares.
    class CTextLess {
    public:
        bool operator()(const Core::CCharString& first, const Core::CCharString& second) const {
            return std::strcmp(first.GetText(), second.GetText()) < 0;
        }
    };

    // Whether the id followed by any of the suffixes (tried in order, up to the first hit) is exposed.
    bool IsAnySuffixExposed(const char* id, std::initializer_list<const char*> suffixes) const;

    Containers::CCharStringHashSet m_exactNames;
    std::set<Core::CCharString, CTextLess> m_wildcardPatterns;
};

} // namespace Orvik::SkinEngine
