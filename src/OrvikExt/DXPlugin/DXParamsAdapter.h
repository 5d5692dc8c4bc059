// The host's media parameters as the plug-in's parameter collections: the writable ones
// ("Bypass" and the core's inputs, saved and loaded by value) and the core's output values,
// read-only.
#pragma once

#include "OrvikExt/DXPlugin/DXParamAdapter.h"

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Serialization/Serializable.h"

namespace OrvikExt::DXPlugin {

using CDXParamObject = Orvik::DataModel::TICaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo>;
using CConstDXParamObject = Orvik::DataModel::TIConstCaptureObject<float, Orvik::DataModel::Objects::IConstParamInfo>;

// Adapter i stands for media parameter i with description i.
class CDXParamsAdapter
    : public Orvik::CoreUtilities::TDynamicCollection<CDXParamAdapter, CDXParamObject,
                                                      Orvik::Containers::IVector<CDXParamObject>,
                                                      Orvik::Core::TNCDynamicVector<CDXParamAdapter>>,
      public virtual Orvik::Serialization::ISerializable {
public:
    // `descriptions` ("Bypass" then the core's inputs) must outlive the collection.
    explicit CDXParamsAdapter(const CDXParamAdapter::CInfoVector& descriptions);

    void Connect(CMediaParams* mediaParams);
    void NotifyParamChanged(int index) { GetItems().data[index].NotifyValueChanged(); }

    // "paramCount" (the core's input count, "Bypass" left out) and "param<i>" per core input.
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override;
    // Sets the stored values that exist in both the stream and this collection; the others keep
    // theirs. Whether "paramCount" was read (true without core parameters).
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override;
};

// Adapter j stands for media parameter first + j with description j.
class CConstDXParamsAdapter
    : public Orvik::CoreUtilities::TDynamicCollection<CDXParamAdapter, CConstDXParamObject,
                                                      Orvik::Containers::IVector<CConstDXParamObject>,
                                                      Orvik::Core::TNCDynamicVector<CDXParamAdapter>> {
public:
    CConstDXParamsAdapter(const CDXParamAdapter::CInfoVector& descriptions, DWORD firstMediaIndex);

    void Connect(CMediaParams* mediaParams);
    void NotifyParamChanged(int index) { GetItems().data[index].NotifyValueChanged(); }
};

} // namespace OrvikExt::DXPlugin
