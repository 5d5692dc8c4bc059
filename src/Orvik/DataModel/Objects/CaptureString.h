// Live strings of the data model: a text described by a string description, read-only or
// writable; a write of the same text is no change.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/CaptureState.h"
#include "Orvik/DataModel/Objects/StringInfo.h"

namespace Orvik::DataModel::Objects {

class CConstCaptureString : public TCaptureStateOf<TIConstCaptureObject<const char*, IConstStringInfo>> {
public:
    // A copy of the text; null gives the empty text.
    explicit CConstCaptureString(const char* text);
    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;

    // Never null.
    const char* GetValue() const override { return m_text.GetText(); }
    const IConstStringInfo& GetInfo() const override { return m_info; }
    IConstStringInfo& GetInfo() override { return m_info; }
    Core::IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }

    // The creator fills the description through this.
    CStringInfo& GetWritableInfo() { return m_info; }

protected:
    CStringInfo m_info;
    Core::CCharString m_text;
    Core::CEventProvider m_valueChangedEvent;
};

class CCaptureString : public CConstCaptureString, public virtual TICaptureObject<const char*, IConstStringInfo> {
public:
    // The empty text.
    CCaptureString();

    // A different text (null counts as empty) goes through StoreValue, then fires; the same
    // text does nothing.
    void SetValue(const char* text) override;
    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }

    // Stores a copy (null stores the empty text). Derived objects act on every new text here.
    virtual void StoreValue(const char* text);
};

} // namespace Orvik::DataModel::Objects
