// The instrument "Default" and its name lists: names, titles, ranges, iteration, the result
// codes of every method, shared counting across threads and the module's live objects.
#include "OrvikExt/DXPlugin/Instrument.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace OrvikExt::DXPlugin {
namespace {

// Holds one reference to a COM object for the length of a scope.
template <class T> class TReference {
public:
    TReference() = default;
    // Takes over a reference the caller already holds and adds none, which fits the result of
    // NewInstrument.
    explicit TReference(T* object) : m_object(object) {}
    ~TReference() {
        // The pointer is still null when no object was handed out, for example after a failed
        // getter.
        if (m_object != nullptr)
            m_object->Release();
    }
    // A copy would release the same reference a second time.
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;
    // For out parameters that hand over a reference. A pointer already held would be overwritten
    // without a release, so each use starts with an empty TReference.
    T** Out() { return &m_object; }
    T* operator->() const { return m_object; }
    T* Get() const { return m_object; }

private:
    T* m_object = nullptr;
};

// A new instrument starts with a count of zero; the AddRef here gives the caller the one reference
// it must release, usually through TReference.
CInstrument* NewInstrument() {
    auto* instrument = new CInstrument;
    instrument->AddRef();
    return instrument;
}

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. The same holds for the three helpers below.
std::string Title(IMfxNameList* list) {
    char buffer[64];
    EXPECT_EQ(list->GetTitle(buffer, sizeof buffer), S_OK);
    return buffer;
}

std::string Name(IMfxNameList* list, int key) {
    // The preset text makes a call that reports success without writing show up as a wrong name.
    char buffer[64] = "unchanged";
    EXPECT_EQ(list->GetName(key, buffer, sizeof buffer), S_OK);
    return buffer;
}

int Count(IMfxNameList* list) {
    // No list has -1 names, so a count that was not written cannot pass for a real one.
    int count = -1;
    EXPECT_EQ(list->GetNamesCount(&count), S_OK);
    return count;
}

int Range(IMfxNameList* list) {
    int range = -1;
    EXPECT_EQ(list->GetKeyRange(&range), S_OK);
    return range;
}

TEST(InstrumentTest, IsNamedDefaultAndNeedsRoomForTheWholeName) {
    TReference<CInstrument> instrument(NewInstrument());
    char buffer[8];
    // "Default" takes seven characters and a NUL. With room for 7 the call fails instead of
    // cutting the name, unlike the texts of the name lists, which are cut to fit.
    EXPECT_EQ(instrument->GetName(buffer, 7), E_POINTER);
    EXPECT_EQ(instrument->GetName(nullptr, 8), E_POINTER);
    ASSERT_EQ(instrument->GetName(buffer, 8), S_OK);
    EXPECT_STREQ(buffer, "Default");
}

TEST(InstrumentTest, ListsOneBankInTaskMemory) {
    TReference<CInstrument> instrument(NewInstrument());
    int* banks = nullptr;
    int count = 0;
    EXPECT_EQ(instrument->GetBankList(nullptr, &count), E_POINTER);
    EXPECT_EQ(instrument->GetBankList(&banks, nullptr), E_POINTER);
    ASSERT_EQ(instrument->GetBankList(&banks, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(banks[0], 0);
    // The array belongs to the caller, who gives it back to the COM task allocator.
    CoTaskMemFree(banks);
}

TEST(InstrumentTest, RangeChecksBanksAndPatches) {
    struct SCase {
        int bank;
        int patch;
        HRESULT drum;
        HRESULT valid;
    };
    // Both methods share the same limits: banks -1 to 16383 and patches -1 to 127. The rows sit on
    // those edges and one step outside, with the extremes of int added. Inside the limits the drum
    // answer is S_FALSE, which is a valid "no" and not an error.
    const SCase cases[] = {
        {0, 0, S_FALSE, S_OK},
        {-1, -1, S_FALSE, S_OK},
        {16383, 127, S_FALSE, S_OK},
        {16384, 0, E_INVALIDARG, E_INVALIDARG},
        {0, 128, E_INVALIDARG, E_INVALIDARG},
        {-2, 0, E_INVALIDARG, E_INVALIDARG},
        {0, -2, E_INVALIDARG, E_INVALIDARG},
        {INT_MAX, 0, E_INVALIDARG, E_INVALIDARG},
        {INT_MIN, 0, E_INVALIDARG, E_INVALIDARG},
    };
    TReference<CInstrument> instrument(NewInstrument());
    for (const SCase& c : cases) {
        // Names the bank and patch in a failure, since the rows share the same two checks.
        SCOPED_TRACE(std::to_string(c.bank) + "/" + std::to_string(c.patch));
        EXPECT_EQ(instrument->IsDrumPatch(c.bank, c.patch), c.drum);
        EXPECT_EQ(instrument->IsPatchValid(c.bank, c.patch), c.valid);
    }
}

TEST(InstrumentTest, GivesTheSamePatchListOfABankEveryTime) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> first;
    ASSERT_EQ(instrument->GetPatchNames(5, first.Out()), S_OK);
    EXPECT_EQ(Title(first.Get()), "Default Patches");
    // The range is the number of possible keys, not of names: 128 keys, of which three have a
    // name.
    EXPECT_EQ(Range(first.Get()), 128);
    EXPECT_EQ(Count(first.Get()), 3);
    EXPECT_EQ(Name(first.Get(), 0), "Sine");
    EXPECT_EQ(Name(first.Get(), 1), "Square");
    EXPECT_EQ(Name(first.Get(), 2), "Saw-Tooth");
    TReference<IMfxNameList> again;
    ASSERT_EQ(instrument->GetPatchNames(5, again.Out()), S_OK);
    // Pointer equality shows that the list is kept per bank and handed out again, each time with a
    // reference for the caller to release.
    EXPECT_EQ(again.Get(), first.Get());
    TReference<IMfxNameList> otherBank;
    ASSERT_EQ(instrument->GetPatchNames(6, otherBank.Out()), S_OK);
    // Bank 6 gets an object of its own, so the lists are told apart by bank.
    EXPECT_NE(otherBank.Get(), first.Get());
}

TEST(InstrumentTest, GivesEmptyNoteListsWithFalse) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> notes;
    // S_FALSE is a success code here: the list is delivered and must be released, it just holds no
    // names.
    ASSERT_EQ(instrument->GetNoteNames(0, 3, notes.Out()), S_FALSE);
    EXPECT_EQ(Title(notes.Get()), "Default Notes");
    EXPECT_EQ(Count(notes.Get()), 0);
    EXPECT_EQ(Range(notes.Get()), 128);
    TReference<IMfxNameList> samePatch;
    ASSERT_EQ(instrument->GetNoteNames(0, 3 + 0x10000, samePatch.Out()), S_FALSE); // only the low 16 bits count
    EXPECT_EQ(samePatch.Get(), notes.Get());
    TReference<IMfxNameList> unchecked;
    EXPECT_EQ(instrument->GetNoteNames(0, 500, unchecked.Out()), S_FALSE); // the patch is not range-checked
}

TEST(InstrumentTest, GivesControllerAndParameterNumberLists) {
    struct SCase {
        // A pointer to member lets one loop run the same checks on three getters of equal
        // signature.
        HRESULT (CInstrument::*get)(IMfxNameList**);
        const char* title;
        int range;
        int count;
    };
    // The third column is the key range and the fourth the number of names, so an empty list still
    // has a range.
    const SCase cases[] = {
        {&CInstrument::GetControllerNames, "Default Controllers", 128, 2},
        {&CInstrument::GetRpnNames, "Default RPNs", 16383, 0},
        {&CInstrument::GetNrpnNames, "Default NRPNs", 16383, 0},
    };
    TReference<CInstrument> instrument(NewInstrument());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.title);
        // TReference overloads -> but not ->*, so the raw pointer is dereferenced and the member
        // called with .* instead.
        EXPECT_EQ(((*instrument.Get()).*c.get)(nullptr), E_POINTER);
        TReference<IMfxNameList> list;
        ASSERT_EQ(((*instrument.Get()).*c.get)(list.Out()), S_OK);
        EXPECT_EQ(Title(list.Get()), c.title);
        EXPECT_EQ(Range(list.Get()), c.range);
        EXPECT_EQ(Count(list.Get()), c.count);
        TReference<IMfxNameList> again;
        ASSERT_EQ(((*instrument.Get()).*c.get)(again.Out()), S_OK);
        EXPECT_EQ(again.Get(), list.Get());
        EXPECT_EQ(Count(again.Get()), c.count); // asking again adds nothing
    }
}

TEST(InstrumentTest, ChecksTheBankBeforeTheOutPointer) {
    TReference<CInstrument> instrument(NewInstrument());
    // Both arguments are wrong in this call, so the result tells which check comes first. With a
    // good bank the same null pointer gives E_POINTER.
    EXPECT_EQ(instrument->GetPatchNames(16384, nullptr), E_INVALIDARG);
    EXPECT_EQ(instrument->GetPatchNames(0, nullptr), E_POINTER);
    EXPECT_EQ(instrument->GetNoteNames(-2, 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(instrument->GetNoteNames(0, 0, nullptr), E_POINTER);
}

TEST(InstrumentTest, AnswersItsOwnInterfacesOnly) {
    TReference<CInstrument> instrument(NewInstrument());
    void* object = nullptr;
    ASSERT_EQ(instrument->QueryInterface(IID_IMfxInstrument, &object), S_OK);
    EXPECT_EQ(object, static_cast<IMfxInstrument*>(instrument.Get()));
    // A successful QueryInterface added a reference to the same object, so it can be given back
    // through the instrument pointer.
    instrument->Release();
    ASSERT_EQ(instrument->QueryInterface(IID_IUnknown, &object), S_OK);
    instrument->Release();
    EXPECT_EQ(instrument->QueryInterface(IID_IMfxNameList, &object), E_NOINTERFACE);
    // The variable still held the pointer from the IUnknown query, so null here means the failing
    // call cleared it.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(instrument->QueryInterface(IID_IMfxInstrument, nullptr), E_POINTER);
}

TEST(StringMapTest, IteratesInKeyOrder) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> list;
    ASSERT_EQ(instrument->GetControllerNames(list.Out()), S_OK);
    TReference<IMfxNameList2> names;
    // The second interface comes with its own reference, which is why it gets its own TReference.
    ASSERT_EQ(list->QueryInterface(IID_IMfxNameList2, reinterpret_cast<void**>(names.Out())), S_OK);
    MFX_POSITION position = nullptr;
    ASSERT_EQ(names->GetFirstPosition(&position), S_OK);
    int key = -1;
    char buffer[16];
    ASSERT_EQ(names->GetNext(&position, &key, buffer, sizeof buffer), S_OK);
    EXPECT_EQ(key, 7);
    EXPECT_STREQ(buffer, "Volume");
    ASSERT_EQ(names->GetNext(&position, &key, buffer, sizeof buffer), S_OK);
    EXPECT_EQ(key, 10);
    EXPECT_STREQ(buffer, "Pan");
    // The end is reported by S_FALSE together with a null position, after exactly the two named
    // keys; unnamed keys between 7 and 10 are skipped.
    EXPECT_EQ(names->GetNext(&position, &key, buffer, sizeof buffer), S_FALSE);
    EXPECT_EQ(position, nullptr);

    // The key alone, without a buffer.
    ASSERT_EQ(names->GetFirstPosition(&position), S_OK);
    // A null buffer is accepted because its size is 0. With a size above 0 the same call gives
    // E_POINTER.
    ASSERT_EQ(names->GetNext(&position, &key, nullptr, 0), S_OK);
    EXPECT_EQ(key, 7);
}

TEST(StringMapTest, EmptyListStartsAtTheEnd) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> list;
    ASSERT_EQ(instrument->GetRpnNames(list.Out()), S_OK);
    // The cast adds no reference, so names may be used only while list is alive.
    auto* names = static_cast<IMfxNameList2*>(list.Get());
    // Starts out non-null, using its own address as a handy value, so that the null checked below
    // must have been written by GetFirstPosition.
    MFX_POSITION position = &position;
    ASSERT_EQ(names->GetFirstPosition(&position), S_OK);
    EXPECT_EQ(position, nullptr);
    // At the end of the list neither the key nor the buffer is needed, and both may be null.
    EXPECT_EQ(names->GetNext(&position, nullptr, nullptr, 0), S_FALSE);
}

TEST(StringMapTest, ReportsNamesByKey) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> list;
    ASSERT_EQ(instrument->GetControllerNames(list.Out()), S_OK);
    auto* names = static_cast<IMfxNameList2*>(list.Get());
    char buffer[16];
    struct SCase {
        int key;
        HRESULT getName;
        const char* name; // after GetName, when it succeeds
        HRESULT findName;
    };
    // The two lookups differ for keys without a name. GetName succeeds with an empty text for a
    // key inside the range of 128 and refuses one outside it; FindName answers S_FALSE in both
    // cases. Keys 127 and 128 stand on either side of that edge.
    const SCase cases[] = {
        {7, S_OK, "Volume", S_OK},
        {10, S_OK, "Pan", S_OK},
        {1, S_OK, "", S_FALSE},
        {127, S_OK, "", S_FALSE},
        {128, E_INVALIDARG, nullptr, S_FALSE},
        {-1, E_INVALIDARG, nullptr, S_FALSE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(names->GetName(c.key, buffer, sizeof buffer), c.getName);
        // Rows refused by GetName make no claim about the buffer, which may still hold text from
        // an earlier row.
        if (c.name != nullptr) {
            EXPECT_STREQ(buffer, c.name);
        }
        EXPECT_EQ(names->FindName(c.key, buffer, sizeof buffer), c.findName);
    }
}

TEST(StringMapTest, CutsTextsToTheBufferAndRejectsMissingBuffers) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> list;
    ASSERT_EQ(instrument->GetControllerNames(list.Out()), S_OK);
    auto* names = static_cast<IMfxNameList2*>(list.Get());
    char buffer[8] = "xxxxxxx";
    // The size counts the NUL: 4 leaves three letters, 3 leaves two and 1 leaves an empty string.
    // Cutting still returns S_OK.
    ASSERT_EQ(names->GetTitle(buffer, 4), S_OK);
    EXPECT_STREQ(buffer, "Def");
    ASSERT_EQ(names->GetName(7, buffer, 3), S_OK);
    EXPECT_STREQ(buffer, "Vo");
    ASSERT_EQ(names->FindName(7, buffer, 1), S_OK);
    EXPECT_STREQ(buffer, "");
    // Eight bytes are the seven letters and the NUL, a known content that shows whether the call
    // with size 0 writes anything.
    std::memcpy(buffer, "unchang", 8);
    EXPECT_EQ(names->GetTitle(buffer, 0), S_OK); // nothing copied
    EXPECT_STREQ(buffer, "unchang");

    MFX_POSITION position = nullptr;
    EXPECT_EQ(names->GetTitle(nullptr, 8), E_POINTER);
    EXPECT_EQ(names->GetName(7, nullptr, 8), E_POINTER);
    // A null buffer is an error only when its size claims that there is room.
    EXPECT_EQ(names->GetName(7, nullptr, 0), S_OK);
    EXPECT_EQ(names->FindName(7, nullptr, 8), E_POINTER);
    EXPECT_EQ(names->GetKeyRange(nullptr), E_POINTER);
    EXPECT_EQ(names->GetNamesCount(nullptr), E_POINTER);
    EXPECT_EQ(names->GetFirstPosition(nullptr), E_POINTER);
    EXPECT_EQ(names->GetNext(nullptr, nullptr, buffer, 8), E_POINTER);
    // GetNext needs a real position here, so that the E_POINTER below comes from the null buffer
    // and not from the end of the list.
    ASSERT_EQ(names->GetFirstPosition(&position), S_OK);
    EXPECT_EQ(names->GetNext(&position, nullptr, nullptr, 8), E_POINTER);
}

TEST(StringMapTest, AnswersBothListInterfacesAsOneObject) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> list;
    ASSERT_EQ(instrument->GetControllerNames(list.Out()), S_OK);
    for (const IID* iid : {&IID_IUnknown, &IID_IMfxNameList, &IID_IMfxNameList2}) {
        void* object = nullptr;
        ASSERT_EQ(list->QueryInterface(*iid, &object), S_OK);
        // COM identity asks for one IUnknown pointer per object. Here all three ids give the
        // IMfxNameList2 pointer, reached by casting down to CStringMap and up again, since the
        // bases of a class may lie at different addresses.
        EXPECT_EQ(object, static_cast<IMfxNameList2*>(static_cast<CStringMap*>(list.Get())));
        // Gives back the reference of this round's query, so the count is the same after the loop.
        list->Release();
    }
    // Non-null before the call, so the null below shows that a refused query clears the out
    // pointer.
    void* object = &object;
    EXPECT_EQ(list->QueryInterface(IID_IMfxInstrument, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

// A host may hold a list from another thread while the instrument counts it under its lock.
TEST(StringMapTest, CountsReferencesFromSeveralThreads) {
    TReference<CInstrument> instrument(NewInstrument());
    TReference<IMfxNameList> list;
    ASSERT_EQ(instrument->GetControllerNames(list.Out()), S_OK);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Captures list by reference, which is sound because the threads are joined before it
        // leaves the scope.
        threads.emplace_back([&list] {
            // Each thread makes 20000 balanced pairs, 80000 in all. A count that was not atomic
            // could lose updates and end away from 2.
            for (int i = 0; i < 20000; ++i) {
                list->AddRef();
                list->Release();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The instrument's reference and ours remain.
    EXPECT_EQ(list->AddRef(), 3u);
    // AddRef and Release return the new count, so the temporary reference takes it from 2 to 3 and
    // back.
    EXPECT_EQ(list->Release(), 2u);
}

// The module must not be unloaded while the host holds the instrument or one of its lists.
TEST(InstrumentTest, InstrumentAndHandedOutListsCountAsLiveObjects) {
    // The checks are relative to this count, so objects left alive elsewhere in the process do not
    // disturb them.
    const LONG before = CUnknown::ObjectsActive();
    auto* instrument = NewInstrument();
    EXPECT_EQ(CUnknown::ObjectsActive(), before + 1);
    // Raw pointers instead of TReference, because the test decides when each reference is dropped
    // and looks at the count Release returns.
    IMfxNameList* patches = nullptr;
    ASSERT_EQ(instrument->GetPatchNames(0, &patches), S_OK);
    EXPECT_EQ(CUnknown::ObjectsActive(), before + 2);
    EXPECT_EQ(instrument->Release(), 0u); // the list outlives the instrument
    EXPECT_EQ(CUnknown::ObjectsActive(), before + 1);
    EXPECT_EQ(Title(patches), "Default Patches");
    // Zero means that ours was the last reference: the instrument dropped its own when it was
    // destroyed.
    EXPECT_EQ(patches->Release(), 0u);
    EXPECT_EQ(CUnknown::ObjectsActive(), before);
}

} // namespace
} // namespace OrvikExt::DXPlugin
