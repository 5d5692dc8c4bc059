// Process information: how many audio streams a filter reads and writes, each channel with a name.
// Hosts size their pins and stream arrays from it; composite filters join their parts' channels.
#pragma once

#include "Orvik/Containers/Vector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/ObjectInfo.h"

namespace Orvik::Audio::DSP {

// A channel description is an object description: a name, a comment and a change event.
class IInputInfo : public virtual DataModel::IConstObjectInfo {};
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
public:
    // Inputs are named "In" unless they are given a name.
    CInputInfo() : CObjectInfo("In") {}
    explicit CInputInfo(const char* name) : CObjectInfo(name) {}
};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
public:
    COutputInfo() : CObjectInfo("Out") {}
};

class IProcessInfo {
public:
    // The channels in stream order: channel i is stream i of every processed block.
    virtual const Containers::IConstVector<IInputInfo>& GetInputsInfo() const = 0;
    virtual const Containers::IConstVector<IOutputInfo>& GetOutputsInfo() const = 0;
    virtual ~IProcessInfo() = default;
};

class CProcessInfo : public virtual IProcessInfo {
public:
    // Grows in steps and copies its channels through CopyFrom.
    using CInputs = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo>;
    using COutputs = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo>;

    // `inputsCount` inputs named "In" and `outputsCount` outputs named "Out". When `inputs` is
    // given, input i takes name and comment from inputs[i]; the array holds inputsCount entries.
    // Outputs are renamed through their descriptions.
    CProcessInfo(int inputsCount, int outputsCount, const CInputInfo* inputs = nullptr);
    // Copies both collections channel by channel; the copy is independent of its source.
    CProcessInfo(const CProcessInfo& other) = default;
    CProcessInfo& operator=(const CProcessInfo& other) = default;

    const Containers::IConstVector<IInputInfo>& GetInputsInfo() const override { return m_inputs; }
    const Containers::IConstVector<IOutputInfo>& GetOutputsInfo() const override { return m_outputs; }

    // The channels as their owner renames them (GetItems().data[i].SetName ...).
    CInputs& GetInputs() { return m_inputs; }
    COutputs& GetOutputs() { return m_outputs; }

private:
    CInputs m_inputs;
    COutputs m_outputs;
};

} // namespace Orvik::Audio::DSP
