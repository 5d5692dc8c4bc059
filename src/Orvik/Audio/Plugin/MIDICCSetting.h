// How one parameter of the plug-in meets MIDI: the control change that drives an input parameter
// or carries an output value out, with its value range and response curve. The MIDI controller
// holds one per parameter, the global settings hold the defaults, presets store them.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/MTEventProvider.h"

namespace Orvik::Audio::Plugin {

// Response-curve codes run from 0 ("Log3") through 6 ("Linear") to 12 ("Exp3"); they choose the
// pair of response functions of Orvik::Math::GetResponseCurveFunctions.
constexpr int kMIDICCCurveCount = 13;
constexpr int kMIDICCLinearCurve = 6;

// The stored name of a curve code ("Square Root" for 4), or null outside 0 to 12.
const char* GetMIDICCCurveName(int code);
// The code whose name is exactly `name` (case-sensitive); false, and `code` untouched, otherwise.
bool FindMIDICCCurveCode(const char* name, int& code);

// The six data fields of a setting, read or written as one.
struct SMIDICCSettingData {
    int channel = 0;    // 1 to 16; 0 on an input setting means any channel
    int controller = 0; // 0 to 127
    bool enabled = false;
    float min = 0.0f; // parameter value for the lowest controller value
    float max = 0.0f; // parameter value for the highest controller value
    int curve = kMIDICCLinearCurve;

    friend bool operator==(const SMIDICCSettingData&, const SMIDICCSettingData&) = default;
};

// The on/off switch is the IEnable part. Every field setter stores and notifies only on a change;
// floats compare by value, so a NaN is never stored.
class IMIDICCSetting : public virtual Core::IEnable {
public:
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetController() const = 0;
    virtual void SetController(int controller) = 0;
    virtual int GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    // Notified after any change of any field, the switch included.
    virtual Core::IEventProvider& GetChangedEvent() = 0;

    // The settings are written on user-interface threads and read on the streaming thread, which
    // must never act on a mapping half written (a channel of one write with the controller of
    // another). GetData is one consistent copy of all six fields; SetData publishes all six at
    // once, then notifies the enable-changed event when the switch changed and the changed event
    // once when any field changed. A NaN bound in `data` keeps the stored bound, as the setters do.
    virtual SMIDICCSettingData GetData() const = 0;
    virtual void SetData(const SMIDICCSettingData& data) = 0;
};

// The fields live under a small lock of the setting's own, held only while they are copied in or
// out and never while listeners run, so the streaming thread never waits on the editor and no
// other lock (the filter's, the global settings') is ever taken inside it.
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable {
public:
    static constexpr const char* ClassId = "{F6541269-6409-4db8-B203-22D1BA7AD106}";

    virtual const char* GetClassId() const { return ClassId; }

    CMIDICCSetting() = default;
    // Copies take the data fields; the events of the copy are fresh and empty.
    CMIDICCSetting(const CMIDICCSetting& other);
    explicit CMIDICCSetting(const IMIDICCSetting& source);
    // Copies the data fields without notifying anything; the events stay as they are.
    CMIDICCSetting& operator=(const CMIDICCSetting& other);
    ~CMIDICCSetting() override = default;

    bool IsEnabled() const override;
    // Notifies the enable-changed event, then the changed event.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }

    int GetChannel() const override;
    void SetChannel(int channel) override;
    int GetController() const override;
    void SetController(int controller) override;
    int GetCurve() const override;
    void SetCurve(int curve) override;
    float GetMin() const override;
    void SetMin(float min) override;
    float GetMax() const override;
    void SetMax(float max) override;
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

    SMIDICCSettingData GetData() const override;
    void SetData(const SMIDICCSettingData& data) override;

    // "channel", "version" (1), "number", "enabled", "curve" (the code's name), "min", "max".
    // A curve code outside 0 to 12 writes no "curve" and answers false.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads all values and publishes them together; a missing or unknown "curve" gives "Linear".
    // Listeners hear one enable-changed and one changed notification at the end. The result is
    // the AND of the seven reads.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Two settings are equal when their six data fields are (floats by value).
    friend bool operator==(const CMIDICCSetting& first, const CMIDICCSetting& second) {
        return first.GetData() == second.GetData();
    }

private:
    // What a write of `data` changed.
    struct SChanges {
        bool enabled = false;
        bool any = false;
    };

    // Stores the fields of `data` that are changes under the setter rule, as one step.
    SChanges Store(const SMIDICCSettingData& data);
    void NotifyChanges(SChanges changes);
    // Stores one field when the value is a change; true when it was.
    template <class T> bool StoreField(T SMIDICCSettingData::*field, T value);
    template <class T> void SetField(T SMIDICCSettingData::*field, T value);

    SMIDICCSettingData m_data; // guarded by m_lock
    mutable System::CCriticalSection m_lock;
    System::CMTEventProvider m_changedEvent;
    System::CMTEventProvider m_enabledChangedEvent;
};

// The lists of the MIDI controller and of the global settings: settings held by value (step
// growth, step 1) and seen as a vector of the interface. A resize copies the kept items' data.
using CMIDICCSettings = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

// Writes source item i into destination item i for every index both lists have; the destination
// keeps its other items and its count. Each item is published whole (SetData), so a reader on
// another thread sees it entirely before or entirely after the copy.
void CopyMIDICCSettingsList(const Containers::IConstVector<IMIDICCSetting>& source,
                            Containers::IVector<IMIDICCSetting>& destination);

} // namespace Orvik::Audio::Plugin
