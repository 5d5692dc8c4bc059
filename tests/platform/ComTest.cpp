// Tests of the COM basics: identifier text, result codes, task memory and in-process creation.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// Checks the text form of identifiers, the values of result codes, task memory with injected
// failures, and the creation of objects through a registered factory. This identifier is both the
// sample for the text tests and the class under which CCountedFactory is registered.
// CoCreateInstance reaches the factory, which makes a CCountedObject and hands over one reference.
// The reference counts show who still holds what. The factory lives on the test's stack, so its
// registration has to be revoked before the test ends.
constexpr GUID FilterClass = {0xFADF709B, 0x8D70, 0x4709, {0xA3, 0xDA, 0xA2, 0xEC, 0xBF, 0x88, 0xBF, 0x03}};

// Each char is widened by itself, which is right for ASCII only; identifier text needs no more.
std::u16string Wide(const char* text) {
    std::u16string result;
    for (const char* p = text; *p != '\0'; ++p)
        result.push_back(static_cast<char16_t>(*p));
    return result;
}

TEST(Guid, StringFormIsBracedUpperCaseRegistryText) {
    struct Case {
        GUID guid;
        const char* text;
    };
    // The last case uses small numbers to catch lost leading zeros. It also shows that the first
    // two bytes of Data4 stand before the last dash: 0xD0 and 1 become "D001".
    const Case cases[] = {
        {FilterClass, "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}"},
        {GUID_NULL, "{00000000-0000-0000-0000-000000000000}"},
        {IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
        {{0x0000000A, 0x00B0, 0x0C00, {0xD0, 1, 2, 3, 4, 5, 6, 0xEF}}, "{0000000A-00B0-0C00-D001-0203040506EF}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 32 digits, four dashes and two braces make 38 characters, and the terminator makes 39.
        // The returned count includes it.
        WCHAR text[39];
        ASSERT_EQ(StringFromGUID2(c.guid, text, 39), 39);
        EXPECT_EQ(std::u16string(text), Wide(c.text));

        GUID parsed{};
        ASSERT_EQ(CLSIDFromString(text, &parsed), S_OK);
        EXPECT_TRUE(IsEqualGUID(parsed, c.guid));
    }
}

TEST(Guid, StringFormNeedsRoomForTheTerminator) {
    // The "x" is a marker: if it is still there after the refused call, nothing was written to the
    // start of the buffer.
    WCHAR text[39] = {u'x'};
    EXPECT_EQ(StringFromGUID2(FilterClass, text, 38), 0);
    EXPECT_EQ(text[0], u'x');
    EXPECT_EQ(StringFromGUID2(FilterClass, nullptr, 39), 0);
}

TEST(Guid, StringFromClsidAllocatesTaskMemory) {
    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(FilterClass, &text), S_OK);
    EXPECT_EQ(std::u16string(text), Wide("{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}"));
    CoTaskMemFree(text);
}

TEST(Guid, ParsingAcceptsLowerCaseAndRejectsMalformedText) {
    GUID parsed{};
    EXPECT_EQ(CLSIDFromString(Wide("{fadf709b-8d70-4709-a3da-a2ecbf88bf03}").c_str(), &parsed), S_OK);
    EXPECT_TRUE(parsed == FilterClass);

    // Each text breaks one rule: braces, ending, separator, digit or grouping. The last one has
    // the right length but a dash one place too late, so a check of the length alone would let it
    // pass.
    const char* malformed[] = {
        "",
        "FADF709B-8D70-4709-A3DA-A2ECBF88BF03",
        "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03",
        "{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}x",
        "{FADF709B_8D70-4709-A3DA-A2ECBF88BF03}",
        "{FADF709G-8D70-4709-A3DA-A2ECBF88BF03}",
        "{FADF709B-8D70-4709-A3DAA-2ECBF88BF03}",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        // Starting from a real identifier makes the GUID_NULL check prove that a failed parse
        // clears its output.
        GUID guid = FilterClass;
        EXPECT_EQ(CLSIDFromString(Wide(text).c_str(), &guid), CO_E_CLASSSTRING);
        EXPECT_TRUE(guid == GUID_NULL);
        EXPECT_EQ(IIDFromString(Wide(text).c_str(), &guid), E_INVALIDARG);
    }
    EXPECT_EQ(CLSIDFromString(nullptr, &parsed), CO_E_CLASSSTRING);
}

TEST(Guid, EqualityComparesEveryByte) {
    // Changes one bit in each of the 16 bytes in turn, so a comparison that skips part of the
    // structure fails. Byte 5, for example, is the upper half of Data2: the shift is 8 and the bit
    // is 0x0100.
    for (int byte = 0; byte < 16; ++byte) {
        SCOPED_TRACE(byte);
        GUID other = FilterClass;
        if (byte < 4)
            other.Data1 ^= 1u << (8 * byte);
        else if (byte < 6)
            other.Data2 ^= static_cast<WORD>(1u << (8 * (byte - 4)));
        else if (byte < 8)
            other.Data3 ^= static_cast<WORD>(1u << (8 * (byte - 6)));
        else
            other.Data4[byte - 8] ^= 0x80;
        EXPECT_FALSE(IsEqualGUID(other, FilterClass));
        EXPECT_TRUE(other != FilterClass);
    }
    EXPECT_TRUE(IsEqualGUID(FilterClass, GUID{FilterClass}));
}

TEST(ResultCodes, HaveThePlatformValues) {
    EXPECT_EQ(static_cast<DWORD>(E_POINTER), 0x80004003u);
    EXPECT_EQ(static_cast<DWORD>(E_INVALIDARG), 0x80070057u);
    EXPECT_EQ(static_cast<DWORD>(E_OUTOFMEMORY), 0x8007000Eu);
    EXPECT_EQ(static_cast<DWORD>(E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<DWORD>(E_UNEXPECTED), 0x8000FFFFu);
    // Win32 error 5 is wrapped with the failure bit and facility 7, giving 0x80070005. Success
    // must not be wrapped, so zero stays S_OK.
    EXPECT_EQ(static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), 0x80070005u);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_TRUE(FAILED(E_FAIL));
}

TEST(TaskMemory, ZeroBytesGiveAValidBlockAndInjectedFailuresRunOut) {
    void* empty = CoTaskMemAlloc(0);
    EXPECT_NE(empty, nullptr);
    CoTaskMemFree(empty);
    CoTaskMemFree(nullptr);

    // The allocation and the reallocation from null use up one injected failure each, so the third
    // request succeeds. A failure left over would hit whatever allocates next.
    Platform::Testing::FailNextTaskMemoryAllocations(2);
    EXPECT_EQ(CoTaskMemAlloc(8), nullptr);
    EXPECT_EQ(CoTaskMemRealloc(nullptr, 8), nullptr);
    void* block = CoTaskMemAlloc(8);
    EXPECT_NE(block, nullptr);
    CoTaskMemFree(block);

    LPOLESTR text = nullptr;
    Platform::Testing::FailNextTaskMemoryAllocations(1);
    EXPECT_EQ(StringFromCLSID(FilterClass, &text), E_OUTOFMEMORY);
    EXPECT_EQ(text, nullptr);
}

// A class factory of counted objects, for the in-process creation path.
class CCountedObject final : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local because the member no longer exists after the delete.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Starts at zero, so the creator must take a reference before anything can call Release.
    std::atomic<ULONG> m_references{0};
};

class CCountedFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    // Reaching zero deletes nothing, because the test owns the factory as a local variable.
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        ++created;
        auto* instance = new CCountedObject;
        // This temporary reference keeps the object alive during QueryInterface. On success the
        // count goes 1, 2, 1 and the caller holds the last reference; on failure the Release below
        // brings it to 0 and deletes the object.
        instance->AddRef();
        const HRESULT result = instance->QueryInterface(riid, object);
        instance->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    std::atomic<ULONG> references{0};
    int created = 0;
};

TEST(ClassObjects, RegisteredClassesAreCreatedUntilRevoked) {
    CCountedFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(FilterClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_EQ(factory.references, 1u);

    IUnknown* object = nullptr;
    ASSERT_EQ(
        CoCreateInstance(FilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
        S_OK);
    ASSERT_NE(object, nullptr);
    // A result of 0 shows that the caller held the only reference, so creation left none behind.
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(factory.references, 1u);

    // Starts non-null so that the check below proves the failed creation cleared it.
    void* none = &factory;
    EXPECT_EQ(CoCreateInstance(FilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IStream, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // The class was registered for in-process use only, so asking for a local server does not find
    // it.
    EXPECT_EQ(CoCreateInstance(FilterClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &none), REGDB_E_CLASSNOTREG);

    // Revoking gives back the reference taken at registration. The cookie is then spent, and a
    // second revoke is refused.
    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.references, 0u);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    EXPECT_EQ(CoCreateInstance(FilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &none), REGDB_E_CLASSNOTREG);
}

TEST(ClassObjects, AggregationAsksForIUnknownOnly) {
    CCountedObject outer; // never released: it lives on the stack
    void* object = nullptr;
    // This test registers no factory, so the refusal has to come before any factory is asked.
    EXPECT_EQ(CoCreateInstance(FilterClass, &outer, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(FilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
}

} // namespace
