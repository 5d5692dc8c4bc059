// The body of the filter's host-state stream: the preset document as UTF-8 XML text (root
// "Preset"), framed by its byte length. The 24-byte version block in front of it belongs to the
// persistence base class.
#pragma once

#include "Orvik/Serialization/Serializable.h"

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

// The document of `state` printed as text; false when it cannot be built or printed.
bool PrintPresetDocument(const Orvik::Serialization::ISerialize& state, char*& text);

// Writes the 4-byte length L (the text's bytes with their NUL) and the L bytes. E_FAIL when the
// document cannot be built or printed, or a write fails or falls short.
HRESULT WritePresetDocument(IStream* stream, const Orvik::Serialization::ISerialize& state);

// What a load did with the state.
enum class EPresetDocumentRead {
    Loaded,    // the document parsed and the state accepted it
    Rejected,  // the document parsed but the state refused it
    Truncated, // the body was shorter than its length field: nothing applied
    NoLength,  // no length field, or a length of 0: no body was read, nothing applied
    Failed,    // text that is not an XML document: nothing applied
};

// Reads what WritePresetDocument wrote and, when the document parses, hands it to `state`. The
// length field is untrusted: the text is read in chunks and never takes more memory than the
// stream actually delivered. The document counts when it parses and has a root element.
EPresetDocumentRead ReadPresetDocument(IStream* stream, Orvik::Serialization::IDeSerialize& state);

// The size a host reserves after the version block: 3 × (text length + 1) / 2 + 4, 0 when the
// document cannot be built.
int PresetDocumentSizeMax(const Orvik::Serialization::ISerialize& state);

} // namespace OrvikExt::DXPlugin
