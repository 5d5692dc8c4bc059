// String descriptions: name, comment and the text a new string object starts with.
#pragma once

#include "Orvik/DataModel/ObjectInfo.h"

namespace Orvik::DataModel::Objects {

class IConstStringInfo : public virtual IConstObjectInfo {
public:
    // The default text, "" when empty; never null.
    virtual const char* GetDefault() const = 0;
};

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo {
public:
    CStringInfo() = default;
    explicit CStringInfo(const IConstStringInfo& source);
    CStringInfo(const CStringInfo& other);
    // Assignment is CopyFrom: one event.
    CStringInfo& operator=(const CStringInfo& other);

    const char* GetDefault() const override { return m_default.GetText(); }
    // Stores a copy (null gives the empty text) and raises the event.
    void SetDefault(const char* defaultText);

    using CObjectInfo::CopyFrom;
    // Name, comment and default text, then one event.
    void CopyFrom(const IConstStringInfo& source);

private:
    Core::CCharString m_default;
};

} // namespace Orvik::DataModel::Objects
