// Product descriptions: name, version, copyright and a one-line comment of a product or filter.
#pragma once

#include "Orvik/DataModel/ObjectInfo.h"
#include "Orvik/DataModel/Objects/HeapText.h"

namespace Orvik::DataModel::Objects {

class IConstProductInfo : public virtual IConstObjectInfo {
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetCopyright() const = 0;
};

// Texts may be null.
class CProductInfo : public virtual IConstProductInfo {
public:
    CProductInfo(const char* name, const char* version, const char* copyright, const char* comment);
    explicit CProductInfo(const IConstProductInfo& source);
    // Four null texts, then CopyFrom (nobody listens yet).
    CProductInfo(const CProductInfo& other);
    CProductInfo& operator=(const CProductInfo& other);

    const char* GetName() const override { return m_name.Get(); }
    const char* GetComment() const override { return m_comment.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return m_infoChangedEvent; }
    const char* GetVersion() const override { return m_version.Get(); }
    const char* GetCopyright() const override { return m_copyright.Get(); }

    // Each replaces its text (null clears it) and raises the event.
    void SetName(const char* name);
    void SetVersion(const char* version);
    void SetCopyright(const char* copyright);
    void SetComment(const char* comment);

    // Comment, copyright, name and version through their setters, then one more event: five in
    // all. A holder of an IConstProductInfo builds a CProductInfo from it first.
    void CopyFrom(const CProductInfo& source);

private:
    void Replace(CHeapText& text, const char* value);

    CHeapText m_name;
    CHeapText m_version;
    CHeapText m_copyright;
    CHeapText m_comment;
    Core::CEventProvider m_infoChangedEvent;
};

} // namespace Orvik::DataModel::Objects
