// Object descriptions: what a data-model object, or an audio channel of a filter, is called and
// what it means, with one event that tells listeners the description changed.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::DataModel {

// What every reader of a description sees. Texts stay owned by the description; never null.
class IConstObjectInfo {
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    // Raised whenever the description changes.
    virtual Core::IEventProvider& GetInfoChangedEvent() = 0;
    virtual ~IConstObjectInfo() = default;
};

// What a writer adds. A null text stores the empty text.
class IObjectInfo : public virtual IConstObjectInfo {
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetComment(const char* comment) = 0;
};

// A description with a name and a comment only: the base of string descriptions, action
// descriptions and the descriptions of a filter's audio channels.
class CObjectInfo : public virtual IObjectInfo {
public:
    // `name` copied (null gives the empty name); the comment is empty.
    explicit CObjectInfo(const char* name = nullptr);

    // The copy takes name and comment; it starts with its own event and no listener.
    CObjectInfo(const CObjectInfo& other);
    // Assignment is CopyFrom, so collections that copy their items on growth announce it.
    CObjectInfo& operator=(const CObjectInfo& other);

    ~CObjectInfo() override = default; // the event's listeners are not deleted

    const char* GetName() const override { return m_name.GetText(); }
    const char* GetComment() const override { return m_comment.GetText(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return m_infoChangedEvent; }

    // Both announce every call, also when the text did not change.
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;

    // Takes the source's name and comment, then raises the event once. Classes built on this
    // one extend it to their own fields.
    virtual void CopyFrom(const IConstObjectInfo& source);

protected:
    void NotifyInfoChanged() { m_infoChangedEvent.Notify(); }
    // Replace a text without the event (null gives the empty text), for copies that announce once.
    void StoreName(const char* name) { m_name.SetText(name, true); }
    void StoreComment(const char* comment) { m_comment.SetText(comment, true); }

private:
    Core::CEventProvider m_infoChangedEvent;
    Core::CCharString m_name;
    Core::CCharString m_comment;
};

} // namespace Orvik::DataModel
