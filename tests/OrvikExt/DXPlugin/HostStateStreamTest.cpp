// The preset document framed in the host's persistence stream: the bytes written, and loads of
// sound, damaged and forged streams.
#include "OrvikExt/DXPlugin/HostStateStream.h"

#include "Orvik/Serialization/DataStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

// A state of one int "value" and one string "name".
class CFakeState : public Orvik::Serialization::ISerializable {
public:
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        // The flag is tested last, so a state told to fail has already written both fields when
        // the caller sees false.
        return stream.WriteInt("value", value) && stream.WriteString("name", name.c_str()) && serializes;
    }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
        // Counted before anything is read, so zero loads shows that the document never reached the
        // state.
        ++loads;
        int read = 0;
        // A missing key leaves the old value standing. A refusing state still takes the value,
        // because accepts is looked at only in the return.
        if (stream.ReadInt("value", read))
            value = read;
        return accepts;
    }
    int value = 0;
    // Written but not read back by DeSerialize, so round trips are judged by value alone.
    std::string name = "state";
    bool serializes = true;
    bool accepts = true;
    int loads = 0;
};

// Owns the one reference that SHCreateMemStream returns and drops it at the end of the scope.
// Copying is deleted because a copy would release the same reference again.
class CStreamHolder {
public:
    explicit CStreamHolder(const std::vector<BYTE>& bytes = {})
        : m_stream(SHCreateMemStream(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()))) {}
    ~CStreamHolder() { m_stream->Release(); }
    CStreamHolder(const CStreamHolder&) = delete;
    CStreamHolder& operator=(const CStreamHolder&) = delete;
    IStream* Get() const { return m_stream; }
    // Takes the size from Stat, then rewinds, since a write leaves the position behind the last
    // byte written. The position is moved to the end again, so tests load from a second holder
    // built on the returned bytes.
    std::vector<BYTE> Bytes() const {
        STATSTG statistics{};
        m_stream->Stat(&statistics, STATFLAG_NONAME);
        std::vector<BYTE> bytes(static_cast<std::size_t>(statistics.cbSize.QuadPart));
        LARGE_INTEGER start{};
        m_stream->Seek(start, STREAM_SEEK_SET, nullptr);
        ULONG read = 0;
        m_stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        return bytes;
    }

private:
    IStream* m_stream;
};

// Puts the length in front, lowest byte first: 133 becomes 85 00 00 00 in hex. The length is taken
// as given and not compared with the body, which lets a test forge it.
std::vector<BYTE> Framed(std::uint32_t length, const std::string& body) {
    std::vector<BYTE> bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(length >> (8 * i)));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TEST(HostStateStream, WritesTheLengthThenTheDocumentWithItsNul) {
    CFakeState state;
    state.value = 42;
    CStreamHolder stream;
    ASSERT_EQ(S_OK, WritePresetDocument(stream.Get(), state));
    const std::vector<BYTE> bytes = stream.Bytes();
    // Four length bytes and at least the NUL. This keeps the indexing below in range and, with the
    // next size check, keeps length - 1 from wrapping.
    ASSERT_GE(bytes.size(), 5u);
    // The top byte is cast first because a BYTE promotes to int, where a shift by 24 could reach
    // the sign bit.
    const std::uint32_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    ASSERT_EQ(bytes.size(), 4u + length);
    EXPECT_EQ(0, bytes.back());
    const std::string text(reinterpret_cast<const char*>(bytes.data() + 4), length - 1);
    // strlen stops at the first NUL, so equal sizes rule out one inside the text.
    EXPECT_EQ(text.size(), std::strlen(text.c_str())) << "only the last byte is NUL";
    EXPECT_NE(std::string::npos, text.find("<Preset>"));
    EXPECT_NE(std::string::npos, text.find("42"));
    EXPECT_GE(PresetDocumentSizeMax(state), static_cast<int>(length));
}

TEST(HostStateStream, ARoundTripRestoresTheState) {
    CFakeState saved;
    saved.value = -17;
    CStreamHolder stream;
    ASSERT_EQ(S_OK, WritePresetDocument(stream.Get(), saved));
    CFakeState loaded;
    CStreamHolder reader(stream.Bytes());
    EXPECT_EQ(EPresetDocumentRead::Loaded, ReadPresetDocument(reader.Get(), loaded));
    EXPECT_EQ(-17, loaded.value);
}

TEST(HostStateStream, SaveFailuresAreEFail) {
    CFakeState state;
    state.serializes = false;
    CStreamHolder stream;
    EXPECT_EQ(E_FAIL, WritePresetDocument(stream.Get(), state));
    EXPECT_EQ(0, PresetDocumentSizeMax(state));

    CFakeState sound;
    // No room at all, a cut inside the four length bytes, and a cut after six bytes of the
    // document.
    for (const ULONG capacity : {0u, 3u, 10u}) {
        IStream* full = Platform::CreateLimitedMemoryStream(nullptr, 0, capacity);
        EXPECT_EQ(E_FAIL, WritePresetDocument(full, sound)) << capacity;
        full->Release();
    }
}

TEST(HostStateStream, DamagedStreamsApplyNothing) {
    const std::string document = "<Preset><value>5</value></Preset>";
    struct SCase {
        const char* name;
        std::vector<BYTE> bytes;
        EPresetDocumentRead expected;
    };
    // The document has 33 characters, 34 with its NUL. The truncated row claims 133 bytes and
    // supplies 34. "hello world" with its NUL is exactly 12 bytes, so that row has a correct
    // length and fails on its content alone.
    const SCase cases[] = {
        {"empty stream", {}, EPresetDocumentRead::NoLength},
        {"short length field", {7, 0}, EPresetDocumentRead::NoLength},
        {"length 0", Framed(0, document + '\0'), EPresetDocumentRead::NoLength},
        {"a single NUL", Framed(1, std::string(1, '\0')), EPresetDocumentRead::Failed},
        {"not XML", Framed(12, std::string("hello world") + '\0'), EPresetDocumentRead::Failed},
        {"body shorter than its length", Framed(static_cast<std::uint32_t>(document.size() + 100), document + '\0'),
         EPresetDocumentRead::Truncated},
        {"forged length of 4 GiB", Framed(0xFFFFFFFFu, document + '\0'), EPresetDocumentRead::Truncated},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CFakeState state;
        state.value = 99;
        CStreamHolder stream(test.bytes);
        EXPECT_EQ(test.expected, ReadPresetDocument(stream.Get(), state));
        // The counter and the untouched 99 together show that the state was not even asked to
        // load.
        EXPECT_EQ(0, state.loads);
        EXPECT_EQ(99, state.value);
    }
}

TEST(HostStateStream, ARefusedDocumentIsReportedAsRejected) {
    CFakeState state;
    state.accepts = false;
    const std::string document = "<Preset><value>5</value></Preset>";
    // The length includes the NUL: 33 + 1 = 34. The frame is sound, so the refusal can only come
    // from the state.
    CStreamHolder stream(Framed(static_cast<std::uint32_t>(document.size() + 1), document + '\0'));
    EXPECT_EQ(EPresetDocumentRead::Rejected, ReadPresetDocument(stream.Get(), state));
}

TEST(HostStateStream, ALengthLongerThanAChunkIsReadWhole) {
    CFakeState saved;
    // 204800 characters push the document far beyond the few dozen bytes of the other tests.
    saved.name = std::string(200 * 1024, 'x');
    saved.value = 7;
    CStreamHolder stream;
    ASSERT_EQ(S_OK, WritePresetDocument(stream.Get(), saved));
    CFakeState loaded;
    CStreamHolder reader(stream.Bytes());
    EXPECT_EQ(EPresetDocumentRead::Loaded, ReadPresetDocument(reader.Get(), loaded));
    EXPECT_EQ(7, loaded.value);
}

} // namespace
} // namespace OrvikExt::DXPlugin
