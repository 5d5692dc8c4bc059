// The MIDI CC setting: its fields under the setting's own lock, its stored form and list copies.
#include "Orvik/Audio/Plugin/MIDICCSetting.h"

#include "Orvik/Core/AutoLock.h"
#include "Orvik/Core/Value.h"
#include "Orvik/Serialization/DataStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Orvik::Audio::Plugin {

namespace {

// Indexed by curve code.
constexpr const char* kCurveNames[kMIDICCCurveCount] = {
    "Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear", "Exp", "Square", "Exp0", "Exp1", "Exp2", "Exp3",
};

// The version written with every setting; readers do not act on it yet.
constexpr int kMIDICCSettingVersion = 1;

} // namespace

// Code 6 gives "Linear"; a negative code or one at or past the count gives null, which Serialize
// treats as a failed write. The names are literals, so the caller never frees them.
const char* GetMIDICCCurveName(int code) { return code >= 0 && code < kMIDICCCurveCount ? kCurveNames[code] : nullptr; }

// The position of the name is its code: "Exp2" gives 11. The match is exact, including case. On
// failure `code` keeps its value, and DeSerialize relies on that for its linear default.
bool FindMIDICCCurveCode(const char* name, int& code) {
    if (name == nullptr)
        return false;
    for (int candidate = 0; candidate < kMIDICCCurveCount; ++candidate) {
        if (std::strcmp(name, kCurveNames[candidate]) == 0) {
            code = candidate;
            return true;
        }
    }
    return false;
}

// Only the data is copied, under the other setting's lock. The new setting has its own lock and
// events, so no listener is carried over.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other) : m_data(other.GetData()) {}

// A constructor from the interface does not count as a copy constructor, so the one above is
// needed beside it.
CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& source) : m_data(source.GetData()) {}

// Notifies nobody, unlike SetData; use that one when listeners must learn of the new values.
CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other) {
    if (this != &other) {
        // The source is read before this lock is taken, so the two locks are never held together
        // and two settings assigned to each other on two threads cannot deadlock.
        const SMIDICCSettingData data = other.GetData();
        Core::CAutoLock lock(&m_lock);
        m_data = data;
    }
    return *this;
}

SMIDICCSettingData CMIDICCSetting::GetData() const {
    Core::CAutoLock lock(&m_lock);
    return m_data;
}

// Each getter copies the whole data and picks one field. Two calls may therefore see two different
// states; take GetData once to get a matching minimum and maximum.
bool CMIDICCSetting::IsEnabled() const { return GetData().enabled; }
int CMIDICCSetting::GetChannel() const { return GetData().channel; }
int CMIDICCSetting::GetController() const { return GetData().controller; }
int CMIDICCSetting::GetCurve() const { return GetData().curve; }
float CMIDICCSetting::GetMin() const { return GetData().min; }
float CMIDICCSetting::GetMax() const { return GetData().max; }

// All fields change under one hold of the lock, so a reader never sees half of the new data. The
// result tells the caller what to announce after the lock is released: if only the channel
// differs, `any` is true and `enabled` stays false.
CMIDICCSetting::SChanges CMIDICCSetting::Store(const SMIDICCSettingData& data) {
    SChanges changes;
    Core::CAutoLock lock(&m_lock);
    const auto update = [&changes](auto& stored, auto value) {
        if (!Core::IsValueChange(stored, value))
            return false;
        stored = value;
        changes.any = true;
        return true;
    };
    update(m_data.channel, data.channel);
    // The one result that is kept, because the switch has an event of its own besides the general
    // one.
    changes.enabled = update(m_data.enabled, data.enabled);
    update(m_data.controller, data.controller);
    update(m_data.curve, data.curve);
    update(m_data.max, data.max);
    update(m_data.min, data.min);
    return changes;
}

// Listeners run after the lock is released: they may read the setting from any thread.
void CMIDICCSetting::NotifyChanges(SChanges changes) {
    if (changes.enabled)
        m_enabledChangedEvent.Notify();
    if (changes.any)
        m_changedEvent.Notify();
}

// Returns whether the field changed instead of notifying, since the lock is held until the return.
template <class T> bool CMIDICCSetting::StoreField(T SMIDICCSettingData::*field, T value) {
    Core::CAutoLock lock(&m_lock);
    if (!Core::IsValueChange(m_data.*field, value))
        return false;
    m_data.*field = value;
    return true;
}

template <class T> void CMIDICCSetting::SetField(T SMIDICCSettingData::*field, T value) {
    if (StoreField(field, value))
        NotifyChanges({.enabled = false, .any = true});
}

// Does not go through SetField, which would leave the enabled-changed event out. A real change
// fires that event first and the general one after it.
void CMIDICCSetting::SetEnabled(bool enabled) {
    if (StoreField(&SMIDICCSettingData::enabled, enabled))
        NotifyChanges({.enabled = true, .any = true});
}

void CMIDICCSetting::SetChannel(int channel) { SetField(&SMIDICCSettingData::channel, channel); }
void CMIDICCSetting::SetController(int controller) { SetField(&SMIDICCSettingData::controller, controller); }
void CMIDICCSetting::SetCurve(int curve) { SetField(&SMIDICCSettingData::curve, curve); }
void CMIDICCSetting::SetMin(float min) { SetField(&SMIDICCSettingData::min, min); }
void CMIDICCSetting::SetMax(float max) { SetField(&SMIDICCSettingData::max, max); }

// Fires each event at most once, however many fields differ, and neither when the data is equal.
void CMIDICCSetting::SetData(const SMIDICCSettingData& data) { NotifyChanges(Store(data)); }

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const {
    const SMIDICCSettingData data = GetData();
    // In the lines below the stream call stands left of `&& result`, so every later field is still
    // written after an earlier failure.
    bool result = stream.WriteInt("channel", data.channel);
    result = stream.WriteInt("version", kMIDICCSettingVersion) && result;
    result = stream.WriteInt("number", data.controller) && result;
    result = stream.WriteBool("enabled", data.enabled) && result;
    const char* curveName = GetMIDICCCurveName(data.curve);
    // An unknown curve code skips this write and makes the result false; the limits still follow.
    result = curveName != nullptr && stream.WriteString("curve", curveName) && result;
    result = stream.WriteFloat("min", data.min) && result;
    result = stream.WriteFloat("max", data.max) && result;
    return result;
}

// Reads into a local copy and stores it in one step, so listeners hear of the finished setting and
// not of each field.
bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream) {
    SMIDICCSettingData data = GetData();
    int version = 0;
    bool result = stream.ReadInt("version", version);
    result = stream.ReadInt("channel", data.channel) && result;
    result = stream.ReadInt("number", data.controller) && result;
    result = stream.ReadBool("enabled", data.enabled) && result;
    // A setting without a known curve is linear, whatever it was before.
    data.curve = kMIDICCLinearCurve;
    char* curveName = nullptr;
    const bool curveRead = stream.ReadString("curve", curveName);
    // Takes over the array that ReadString allocated, before anything can return; a null pointer
    // is fine.
    const std::unique_ptr<char[]> curveNameHolder(curveName);
    result = curveRead && FindMIDICCCurveCode(curveName, data.curve) && result;
    result = stream.ReadFloat("min", data.min) && result;
    result = stream.ReadFloat("max", data.max) && result;
    // Runs even when a read failed: the caller gets false, but the data gathered so far is in
    // force and announced.
    NotifyChanges(Store(data));
    return result;
}

void CopyMIDICCSettingsList(const Containers::IConstVector<IMIDICCSetting>& source,
                            Containers::IVector<IMIDICCSetting>& destination) {
    // Pairs settings by index up to the shorter list: with 3 in the source and 5 in the
    // destination, the last 2 keep their values. Nothing is added or removed, and only settings
    // that differ notify.
    const int count = std::min(source.GetCount(), destination.GetCount());
    for (int index = 0; index < count; ++index)
        destination.GetAt(index)->SetData(source.GetAt(index)->GetData());
}

} // namespace Orvik::Audio::Plugin
