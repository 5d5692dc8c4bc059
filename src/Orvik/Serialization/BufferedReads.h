// The reads of a memory store that keeps each named value in a buffer with the same reads (the
// data buffer, the incremental data buffer): find the buffer by name, then let it read.
#pragma once

#include "Orvik/Serialization/DataStream.h"

namespace Orvik::Serialization {

// `Store` gives FindValue(name): its buffer of that name, or null. A missing name reads false
// and leaves the output unchanged; otherwise the buffer's kind check decides.
template <class Store, class Buffer> class TBufferedReads : public virtual IReadDataStream {
public:
    bool ReadObject(const char* name, IDeSerialize& object) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadObject(object);
    }
    bool ReadData(const char* name, void*& data, int& size) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadData(data, size);
    }
    bool ReadString(const char* name, char*& text) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadString(text);
    }
    bool ReadDouble(const char* name, double& value) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadDouble(value);
    }
    bool ReadFloat(const char* name, float& value) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadFloat(value);
    }
    bool ReadInt(const char* name, int& value) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadInt(value);
    }
    bool ReadBool(const char* name, bool& value) const override {
        const Buffer* buffer = Find(name);
        return buffer != nullptr && buffer->ReadBool(value);
    }

private:
    const Buffer* Find(const char* name) const { return static_cast<const Store*>(this)->FindValue(name); }
};

} // namespace Orvik::Serialization
