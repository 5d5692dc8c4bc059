// Fuzz target of the memory data object and the data buffer: the input describes the values of a
// store (names, kinds and contents, nested objects), which every reader then reads. A second
// store built from the input with texts that XML and INI can hold must come back equal from both.
#include "FuzzFolder.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace Orvik::Serialization;

// Hands out the input's bytes; zeros once they run out.
class CInput {
public:
    CInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool Done() const { return m_at >= m_size; }
    int Int() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Byte();
        int result = 0;
        std::memcpy(&result, &value, sizeof result);
        return result;
    }
    std::string Bytes(std::size_t maximum) {
        std::string bytes;
        const std::size_t length = Byte() % (maximum + 1);
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>(Byte());
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The names that the readers look for, so the input reaches them often; or a name of its own.
std::string Name(CInput& input, bool tidy) {
    static const char* const names[] = {"ItemsCount", "ItemName0", "Item0", "ItemName1", "Item1",  "type",    "value",
                                        "count",      "0",         "1",     "name",      "isNull", "content", "Count"};
    const std::uint8_t pick = input.Byte();
    if (pick < 2 * std::size(names))
        return names[pick % std::size(names)];
    std::string name = input.Bytes(12);
    if (tidy || name.empty())
        name = "n" + std::to_string(pick);
    return name.c_str(); // up to its first NUL
}

// A text that the XML and INI stores give back unchanged: printable ASCII without '&' (both
// libraries pass "&#x..;" through as a reference), and not blanks alone.
std::string TidyText(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(byte < 0x20 ? 0x20 + byte : byte >= 0x7F ? 'a' + byte % 26 : byte);
        if (c == '&')
            c = '+';
    }
    if (text.find_first_not_of(' ') == std::string::npos && !text.empty())
        text += 'x';
    return text;
}

// Writes the values the input describes.
class CDescribedObject : public ISerialize {
public:
    CDescribedObject(CInput& input, int depth, bool tidy, std::set<std::string>* names)
        : m_input(input), m_depth(depth), m_tidy(tidy), m_names(names) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const int count = m_input.Byte() % 12;
        for (int i = 0; i < count && !m_input.Done(); ++i) {
            const std::string name = Name(m_input, m_tidy);
            if (m_names != nullptr)
                m_names->insert(name);
            switch (m_input.Byte() % 8) {
            case 0:
                if (m_depth < 6) {
                    const CDescribedObject nested(m_input, m_depth + 1, m_tidy, nullptr);
                    stream.WriteObject(name.c_str(), nested);
                    break;
                }
                [[fallthrough]];
            case 1:
                stream.WriteBool(name.c_str(), (m_input.Byte() & 1) != 0);
                break;
            case 2:
                stream.WriteInt(name.c_str(), m_input.Int());
                break;
            case 3: {
                const int bits = m_input.Int();
                float value = 0.0f;
                std::memcpy(&value, &bits, sizeof value);
                stream.WriteFloat(name.c_str(), value);
                break;
            }
            case 4: {
                const std::uint64_t bits =
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_input.Int())) << 32) |
                    static_cast<std::uint32_t>(m_input.Int());
                double value = 0.0;
                std::memcpy(&value, &bits, sizeof value);
                stream.WriteDouble(name.c_str(), value);
                break;
            }
            case 5: {
                const std::string text = m_tidy ? TidyText(m_input.Bytes(24)) : m_input.Bytes(24);
                stream.WriteString(name.c_str(), text.c_str());
                break;
            }
            case 6: {
                const std::string bytes = m_input.Bytes(24);
                stream.WriteData(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
                break;
            }
            default:
                // A raw data buffer of any kind and bytes, as a damaged file could hold one.
                if (!m_tidy) {
                    const std::string bytes = m_input.Bytes(12);
                    stream.WriteInt("type", static_cast<int>(m_input.Byte() % 10) - 2);
                    stream.WriteData("value", bytes.data(), static_cast<int>(bytes.size()));
                }
                break;
            }
        }
        return true;
    }

private:
    CInput& m_input;
    int m_depth;
    bool m_tidy;
    std::set<std::string>* m_names;
};

// The value bytes of a buffer, read the way its kind allows.
std::string HeldBytes(const CDataBuffer& buffer) {
    std::string bytes = std::to_string(buffer.GetKind()) + ":";
    bool flag = false;
    int number = 0;
    float single = 0.0f;
    double wide = 0.0;
    char* text = nullptr;
    void* data = nullptr;
    int size = 0;
    if (buffer.ReadBool(flag))
        bytes += flag ? "1" : "0";
    if (buffer.ReadInt(number))
        bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    if (buffer.ReadFloat(single))
        bytes.append(reinterpret_cast<const char*>(&single), sizeof single);
    if (buffer.ReadDouble(wide))
        bytes.append(reinterpret_cast<const char*>(&wide), sizeof wide);
    if (buffer.ReadString(text)) {
        bytes += text != nullptr ? text : "(null)";
        delete[] text;
    }
    if (buffer.ReadData(data, size)) {
        bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        delete[] static_cast<unsigned char*>(data);
    }
    return bytes;
}

void CheckSameValues(const CMemDataObject& expected, const CMemDataObject& actual, const std::set<std::string>& names,
                     const char* store) {
    OrvikFuzz::Check(actual.GetValuesCount() == expected.GetValuesCount(), store);
    for (const std::string& name : names) {
        const CDataBuffer* written = expected.FindValue(name.c_str());
        const CDataBuffer* read = actual.FindValue(name.c_str());
        OrvikFuzz::Check((written == nullptr) == (read == nullptr), store);
        if (written != nullptr)
            OrvikFuzz::Check(HeldBytes(*written) == HeldBytes(*read), store);
    }
}

void CheckXmlRoundTrip(const CMemDataObject& original, const std::set<std::string>& names) {
    CXmlDataObject xml("Root");
    xml.WriteObject("state", original);
    const std::string saved = OrvikFuzz::SavedXmlText(xml);
    OrvikFuzz::Check(!saved.empty(), "an XML store saves");
    CXmlDataObject loaded("Root");
    OrvikFuzz::Check(loaded.LoadFromText(saved.data(), static_cast<int>(saved.size())), "saved XML loads");
    CMemDataObject read;
    OrvikFuzz::Check(loaded.ReadObject("state", read), "a memory store reads back from XML");
    CheckSameValues(original, read, names, "a memory store comes back equal from XML");
}

void CheckIniRoundTrip(const CMemDataObject& original, const std::set<std::string>& names) {
    CIniDataObject ini("top");
    ini.WriteObject("state", original);
    const std::string saved = OrvikFuzz::SavedIniText(ini);
    // The store loads from a path; the saved text goes through a file in a folder of this process.
    static const std::string path = OrvikFuzz::MakeFuzzFolder("orvik-mem-fuzz") + "/state.ini";
    OrvikFuzz::WriteFuzzFile(path, saved);
    CIniDataObject loaded("top");
    OrvikFuzz::Check(loaded.LoadFile(path.c_str()), "saved INI loads");
    std::remove(path.c_str());
    CMemDataObject read;
    OrvikFuzz::Check(loaded.ReadObject("state", read), "a memory store reads back from INI");
    CheckSameValues(original, read, names, "a memory store comes back equal from INI");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaximumInput = 1 << 16;
    if (size > kMaximumInput)
        return 0;
    CInput input(data, size);

    // Whatever the input describes, read by every reader.
    CMemDataObject described;
    CDescribedObject(input, 0, false, nullptr).Serialize(described);
    OrvikFuzz::ReadEverything(described);
    CDataBuffer buffer;
    if (buffer.DeSerialize(described)) {
        CMemDataObject saved;
        buffer.Serialize(saved);
        CDataBuffer again;
        OrvikFuzz::Check(again.DeSerialize(saved), "a data buffer reads back its own saved form");
        OrvikFuzz::Check(HeldBytes(again) == HeldBytes(buffer), "a data buffer comes back equal");
    }

    // A store of values both text stores can hold comes back equal from each.
    std::set<std::string> names;
    CMemDataObject tidy;
    CDescribedObject(input, 0, true, &names).Serialize(tidy);
    CheckXmlRoundTrip(tidy, names);
    CheckIniRoundTrip(tidy, names);
    return 0;
}
