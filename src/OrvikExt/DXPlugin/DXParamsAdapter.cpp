// The writable and the read-only parameter collections over the media parameters.
#include "OrvikExt/DXPlugin/DXParamsAdapter.h"

#include "Orvik/Serialization/DataStream.h"

#include <algorithm>
#include <string>

namespace OrvikExt::DXPlugin {

namespace {

template <class TItems> void ConnectAll(TItems& items, CMediaParams* mediaParams) {
    for (int i = 0; i < items.size; ++i)
        items.data[i].Connect(mediaParams);
}

std::string ParamKey(int index) { return "param" + std::to_string(index); }

} // namespace

CDXParamsAdapter::CDXParamsAdapter(const CDXParamAdapter::CInfoVector& descriptions)
    : TDynamicCollection(descriptions.GetCount()) {
    // One number serves as both media index and description index, because the descriptions
    // already begin with "Bypass". Their address is kept, not a copy.
    for (int i = 0; i < GetItems().size; ++i)
        GetItems().data[i].Initialize(static_cast<DWORD>(i), i, &descriptions);
}

void CDXParamsAdapter::Connect(CMediaParams* mediaParams) { ConnectAll(GetItems(), mediaParams); }

bool CDXParamsAdapter::Serialize(Orvik::Serialization::IWriteDataStream& stream) const {
    // Item 0 is skipped, so 5 items store 4 values; max turns the -1 of an empty collection into
    // 0.
    const int coreCount = std::max(GetCount() - 1, 0);
    bool written = stream.WriteInt("paramCount", coreCount);
    // Key "param0" holds item 1. The write stands left of && so that a failed value does not stop
    // the later ones from being written.
    for (int i = 0; i < coreCount; ++i)
        written = stream.WriteFloat(ParamKey(i).c_str(), GetItems().data[i + 1].GetValue()) && written;
    return written || coreCount == 0;
}

bool CDXParamsAdapter::DeSerialize(const Orvik::Serialization::IReadDataStream& stream) {
    const int coreCount = std::max(GetCount() - 1, 0);
    int storedCount = 0;
    if (!stream.ReadInt("paramCount", storedCount))
        return coreCount == 0;
    // The smaller count wins: with 6 stored and 4 present, param0 to param3 are read. A negative
    // stored count reads nothing.
    for (int i = 0; i < std::min(storedCount, coreCount); ++i) {
        float value = 0.0f;
        if (stream.ReadFloat(ParamKey(i).c_str(), value))
            GetItems().data[i + 1].SetValue(value);
    }
    return true;
}

CConstDXParamsAdapter::CConstDXParamsAdapter(const CDXParamAdapter::CInfoVector& descriptions, DWORD firstMediaIndex)
    : TDynamicCollection(descriptions.GetCount()) {
    // With 5 writable parameters the first media index is 5, so output 2 is media parameter 7 but
    // description 2.
    for (int j = 0; j < GetItems().size; ++j)
        GetItems().data[j].Initialize(firstMediaIndex + static_cast<DWORD>(j), j, &descriptions);
}

void CConstDXParamsAdapter::Connect(CMediaParams* mediaParams) { ConnectAll(GetItems(), mediaParams); }

} // namespace OrvikExt::DXPlugin
