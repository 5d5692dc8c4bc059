// The DXi processor contract of the filter: the lock that serialises the filter, the format
// questions of the pins, block processing over buffer descriptors, the resources of a stream and
// the MIDI output of published values. The MFX input port is declared here and served by the filter.
#pragma once

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

// The part of a media sample that one processing call works on.
struct CBufferDescriptor {
    int frames = 0;                 // sample frames in this part
    int offset = 0;                 // bytes from the start of the sample's buffer
    IMediaSample* sample = nullptr; // not counted by the descriptor
    int needsClear = 0;             // the sample's buffer must be zeroed before its first write
};

// The virtual order below is the contract between the processor and the filter.
class CDXi : public CCritSec, public IMfxInputPort {
public:
    virtual HRESULT Initialize() = 0;
    virtual HRESULT IsValidInputFormat(const WAVEFORMATEX& format) const = 0;
    virtual HRESULT IsValidOutputFormat(const WAVEFORMATEX& format) const = 0;
    virtual HRESULT IsValidTransform(const WAVEFORMATEX& input, const WAVEFORMATEX& output) const = 0;
    virtual HRESULT SuggestOutputFormat(WAVEFORMATEX& format) const = 0;
    virtual const WAVEFORMATEX& GetInputFormat() const = 0;
    virtual const WAVEFORMATEX& GetOutputFormat() const = 0;
    // `input` is null for the tail after the end of the stream.
    virtual HRESULT Process(LONGLONG sampleTime, CBufferDescriptor* input, CBufferDescriptor* output) = 0;
    virtual HRESULT AllocateResources() = 0;
    virtual HRESULT FreeResources() = 0;
    ~CDXi() override = default;
    // Sends core output value `outputIndex` (media parameter `mediaIndex`) as MIDI where enabled.
    virtual void SendMIDIOutput(int outputIndex, DWORD mediaIndex, float value) = 0;
};

} // namespace OrvikExt::DXPlugin
