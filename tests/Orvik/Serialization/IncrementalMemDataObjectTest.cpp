// Tests of the incremental memory store: values equal to the base's share its records, changes
// deep inside nested objects mark their ancestors changed, and shared values outlive their base.
#include "Orvik/Serialization/IncrementalMemDataObject.h"

#include "Orvik/Serialization/IncrementalDataBuffer.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orvik::Serialization;
using OrvikTest::CAllKinds;
using OrvikTest::CIntHolder;
using OrvikTest::CRefusingObject;
using OrvikTest::ReadText;

namespace {

// A tree of named floats and named child objects, written in the order given.
class CNode : public ISerializable {
public:
    CNode(std::string name, std::vector<std::pair<std::string, float>> values, std::vector<CNode> children = {})
        : name(std::move(name)), values(std::move(values)), children(std::move(children)) {}

    bool Serialize(IWriteDataStream& stream) const override {
        // The stream call stands before "&& ok", so a failed write does not stop the later ones;
        // the result is true when each of them succeeded. With "ok && stream..." the first failure
        // would skip the rest and leave the snapshot short of values.
        bool ok = true;
        for (const auto& [valueName, value] : values)
            ok = stream.WriteFloat(valueName.c_str(), value) && ok;
        for (const CNode& child : children)
            ok = stream.WriteObject(child.name.c_str(), child) && ok;
        return ok;
    }

    // Reads only into the entries this node already has, under the names it already carries. A
    // node must therefore be built with the stored shape first, which is why the tests call
    // MakeTree() before DeSerialize.
    bool DeSerialize(const IReadDataStream& stream) override {
        bool ok = true;
        for (auto& [valueName, value] : values)
            ok = stream.ReadFloat(valueName.c_str(), value) && ok;
        for (CNode& child : children)
            ok = stream.ReadObject(child.name.c_str(), child) && ok;
        return ok;
    }

    // The key under which the parent writes this node. Serialize does not write it, so the root's
    // name never reaches a stream.
    std::string name;
    std::vector<std::pair<std::string, float>> values;
    std::vector<CNode> children;
};

// root { n; a { x; inner { y } }; b { z } }
CNode MakeTree() {
    // The tests reach into this tree by index: children[0] is a, children[0].children[0] is inner,
    // and children[1] is b. Reordering the children breaks those paths.
    return CNode("root", {{"n", 1.0f}},
                 {CNode("a", {{"x", 2.0f}}, {CNode("inner", {{"y", 3.0f}})}), CNode("b", {{"z", 4.0f}})});
}

// The nested snapshot held under `name`.
const CIncrementalMemDataObject* Nested(const CIncrementalMemDataObject& snapshot, const char* name) {
    // Gives null both when the name is missing and when its value is not an object. The pointer is
    // borrowed from the record, so it must not be used after the last snapshot holding that record
    // is gone.
    const CSharedDataRecord* record = snapshot.FindRecord(name);
    return record != nullptr ? record->GetData()->GetObject() : nullptr;
}

// True when both snapshots hold the very same record under `name`.
bool Shares(const CIncrementalMemDataObject& first, const CIncrementalMemDataObject& second, const char* name) {
    // Compares addresses, not contents: an equal copy in a second record does not count as shared.
    // The null check matters, since a name missing from both snapshots would otherwise compare
    // equal as null with null.
    const CSharedDataRecord* record = first.FindRecord(name);
    return record != nullptr && record == second.FindRecord(name);
}

} // namespace

// IsUnchanged is false before the first write as well as after it, and ResetUnchanged reports
// false because there is nothing to compare with.
TEST(IncrementalMemDataObject, WithoutABaseItCountsAsChangedWhateverIsWritten) {
    CIncrementalMemDataObject snapshot;
    EXPECT_FALSE(snapshot.IsUnchanged());
    ASSERT_TRUE(CAllKinds().Serialize(snapshot));
    EXPECT_FALSE(snapshot.IsUnchanged());
    EXPECT_FALSE(snapshot.ResetUnchanged());
}

TEST(IncrementalMemDataObject, TheSameValuesInAnyOrderShareEveryRecord) {
    CIncrementalMemDataObject base;
    CAllKinds().Serialize(base);
    const char* const names[] = {"enabled", "count", "gain", "rate", "label", "blob", "curve"};

    // The same values written in the reverse order of the base.
    class CReversed : public ISerialize {
    public:
        bool Serialize(IWriteDataStream& stream) const override {
            // A default CAllKinds holds the same values as the one written to the base, so only
            // the order of the names differs.
            const CAllKinds kinds;
            bool ok = stream.WriteObject("curve", COnlyCurve());
            ok = stream.WriteData("blob", kinds.blob.data(), static_cast<int>(kinds.blob.size())) && ok;
            ok = stream.WriteString("label", kinds.label.c_str()) && ok;
            ok = stream.WriteDouble("rate", kinds.rate) && ok;
            ok = stream.WriteFloat("gain", kinds.gain) && ok;
            ok = stream.WriteInt("count", kinds.count) && ok;
            return stream.WriteBool("enabled", kinds.enabled) && ok;
        }

    private:
        // What CAllKinds writes as its null curve.
        class COnlyCurve : public ISerialize {
        public:
            bool Serialize(IWriteDataStream& stream) const override { return stream.WriteBool("isNull", true); }
        };
    };

    // The snapshot keeps a plain pointer to the base, so the base is declared first and is
    // destroyed last.
    CIncrementalMemDataObject snapshot(&base);
    ASSERT_TRUE(CReversed().Serialize(snapshot));
    EXPECT_TRUE(snapshot.IsUnchanged());
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Shares(base, snapshot, name));
        // One reference belongs to the base and one to the snapshot. A count of 1 would mean the
        // value was copied, and 3 that a reference was left over from the comparison.
        EXPECT_EQ(snapshot.FindRecord(name)->GetReferenceCount(), 2);
    }
}

// Each case writes one value to the base and one differing write to the snapshot. Besides changed
// contents, the table covers a changed kind with an equal number, such as the double 0.25 followed
// by the float 0.25f: the kind is part of the value.
TEST(IncrementalMemDataObject, AChangedValueGetsItsOwnRecord) {
    using Write = void (*)(IWriteDataStream&);
    struct Case {
        const char* name;
        Write writeBase;
        Write writeChange;
    };
    const Case cases[] = {
        {"bool", [](IWriteDataStream& s) { s.WriteBool("v", true); },
         [](IWriteDataStream& s) { s.WriteBool("v", false); }},
        {"int", [](IWriteDataStream& s) { s.WriteInt("v", 7); }, [](IWriteDataStream& s) { s.WriteInt("v", 8); }},
        {"float", [](IWriteDataStream& s) { s.WriteFloat("v", 0.5f); },
         [](IWriteDataStream& s) { s.WriteFloat("v", 0.75f); }},
        {"double", [](IWriteDataStream& s) { s.WriteDouble("v", 0.25); },
         [](IWriteDataStream& s) { s.WriteDouble("v", 0.5); }},
        {"string", [](IWriteDataStream& s) { s.WriteString("v", "text"); },
         [](IWriteDataStream& s) { s.WriteString("v", "texts"); }},
        {"null string", [](IWriteDataStream& s) { s.WriteString("v", "text"); },
         [](IWriteDataStream& s) { s.WriteString("v", nullptr); }},
        {"data", [](IWriteDataStream& s) { s.WriteData("v", "\1\2", 2); },
         [](IWriteDataStream& s) { s.WriteData("v", "\1\3", 2); }},
        {"shorter data", [](IWriteDataStream& s) { s.WriteData("v", "\1\2", 2); },
         [](IWriteDataStream& s) { s.WriteData("v", "\1", 1); }},
        {"float where a double was", [](IWriteDataStream& s) { s.WriteDouble("v", 0.25); },
         [](IWriteDataStream& s) { s.WriteFloat("v", 0.25f); }},
        {"int where a bool was", [](IWriteDataStream& s) { s.WriteBool("v", true); },
         [](IWriteDataStream& s) { s.WriteInt("v", 1); }},
        {"object where an int was", [](IWriteDataStream& s) { s.WriteInt("v", 1); },
         [](IWriteDataStream& s) { s.WriteObject("v", CIntHolder(1)); }},
        {"new name", [](IWriteDataStream& s) { s.WriteInt("v", 7); }, [](IWriteDataStream& s) { s.WriteInt("w", 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIncrementalMemDataObject base;
        c.writeBase(base);
        CIncrementalMemDataObject snapshot(&base);
        c.writeChange(snapshot);
        EXPECT_FALSE(snapshot.IsUnchanged());
        // The count is taken on the base's "v", which must still be held by the base alone. This
        // also fits the "new name" case, where the snapshot holds only "w" and so has no "v" to
        // look up.
        EXPECT_EQ(base.FindRecord("v")->GetReferenceCount(), 1);
    }
}

// NaN is not equal to itself under ==, so a plain floating-point comparison would report a change
// at each snapshot. For an empty block only the size counts: a null pointer and a valid pointer,
// both with size 0, are the same value.
TEST(IncrementalMemDataObject, AValueThatStaysNaNOrAnEmptyBlockIsNoChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const unsigned char somewhere[] = {0};
    CIncrementalMemDataObject base;
    base.WriteFloat("level", nan);
    base.WriteData("blob", nullptr, 0);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteFloat("level", nan);
    snapshot.WriteData("blob", somewhere, 0);
    EXPECT_TRUE(snapshot.IsUnchanged());
    EXPECT_TRUE(Shares(base, snapshot, "level"));
    EXPECT_TRUE(Shares(base, snapshot, "blob"));
}

TEST(IncrementalMemDataObject, ADeepChangeMarksItsAncestorsAndKeepsSiblingsShared) {
    CNode tree = MakeTree();
    CIncrementalMemDataObject base;
    ASSERT_TRUE(tree.Serialize(base));

    // Only y changes, from 3 to 30. The change has to climb from inner to a and then to the root,
    // while n, x and b stay equal to the base.
    tree.children[0].children[0].values[0].second = 30.0f; // root.a.inner.y
    CIncrementalMemDataObject snapshot(&base);
    ASSERT_TRUE(tree.Serialize(snapshot));
    EXPECT_FALSE(snapshot.IsUnchanged());

    EXPECT_TRUE(Shares(base, snapshot, "n"));
    EXPECT_TRUE(Shares(base, snapshot, "b"));
    EXPECT_EQ(snapshot.FindRecord("b")->GetReferenceCount(), 2);
    // This has to stop the test on failure, because the checks below look for differences inside
    // two separate snapshots of a.
    ASSERT_FALSE(Shares(base, snapshot, "a"));
    const CIncrementalMemDataObject* a = Nested(snapshot, "a");
    const CIncrementalMemDataObject* baseA = Nested(base, "a");
    ASSERT_NE(a, nullptr);
    // Sharing works at each level: a itself needs a new record, yet its nested snapshot still
    // takes x from the base's a. Only the records on the path to y are new.
    EXPECT_TRUE(Shares(*baseA, *a, "x"));
    EXPECT_FALSE(Shares(*baseA, *a, "inner"));

    // MakeTree() starts with y at 3, so reading 30 proves that the value came from the snapshot
    // and not from the tree it was read into.
    CNode read = MakeTree();
    ASSERT_TRUE(read.DeSerialize(snapshot));
    EXPECT_EQ(read.children[0].children[0].values[0].second, 30.0f);
    EXPECT_EQ(read.children[1].values[0].second, 4.0f);
}

TEST(IncrementalMemDataObject, AnUnchangedNestedObjectSharesTheBasesWholeRecord) {
    const CNode tree = MakeTree();
    CIncrementalMemDataObject base;
    tree.Serialize(base);
    CIncrementalMemDataObject snapshot(&base);
    tree.Serialize(snapshot);
    EXPECT_TRUE(snapshot.IsUnchanged());
    EXPECT_TRUE(Shares(base, snapshot, "a"));
    // The nested records count only the base's whole object, not a copy made while comparing.
    EXPECT_EQ(Nested(base, "a")->FindRecord("x")->GetReferenceCount(), 1);
}

// Each value written here equals the base's or belongs to an object that only lost values.
// Comparing the written values alone would miss this, so the names the base has and the snapshot
// lacks must count too.
TEST(IncrementalMemDataObject, LeavingOutAValueOfTheBaseIsAChange) {
    CNode tree = MakeTree();
    CIncrementalMemDataObject base;
    tree.Serialize(base);

    tree.children[1].values.clear(); // b no longer writes z
    CIncrementalMemDataObject snapshot(&base);
    tree.Serialize(snapshot);
    EXPECT_FALSE(snapshot.IsUnchanged());
    ASSERT_FALSE(Shares(base, snapshot, "b"));
    // b is still written, as an object without values, so Nested finds a snapshot here and only z
    // is missing from it.
    EXPECT_FALSE(Nested(snapshot, "b")->HasValue("z"));

    // The root now writes n and a, both equal to the base, and the absence of b alone must make
    // the snapshot changed.
    tree.children.pop_back(); // nor b at all
    CIncrementalMemDataObject top(&base);
    tree.Serialize(top);
    EXPECT_FALSE(top.IsUnchanged());
}

TEST(IncrementalMemDataObject, SharedValuesOutliveTheirBase) {
    CNode tree = MakeTree();
    auto base = std::make_unique<CIncrementalMemDataObject>();
    tree.Serialize(*base);
    // Changing n gives the snapshot one record of its own beside the shared ones, so the read
    // below covers both sorts after the base is gone.
    tree.values[0].second = 10.0f;
    CIncrementalMemDataObject snapshot(base.get());
    tree.Serialize(snapshot);
    // The snapshot must be detached before the base is destroyed, since it was given a bare
    // pointer from base.get(). Detaching gives up the comparison but not the references to the
    // shared records.
    snapshot.DetachBase();
    base.reset();

    // The count falls from 2 to 1 when the base goes, which leaves the snapshot as the only holder
    // of a.
    EXPECT_EQ(snapshot.FindRecord("a")->GetReferenceCount(), 1);
    CNode read = MakeTree();
    // Cleared so that the 10 expected below can come only from the snapshot.
    read.values[0].second = 0.0f;
    ASSERT_TRUE(read.DeSerialize(snapshot));
    EXPECT_EQ(read.values[0].second, 10.0f);
    EXPECT_EQ(read.children[0].children[0].values[0].second, 3.0f);
}

TEST(IncrementalMemDataObject, DetachBaseKeepsTheValuesAndCutsTheComparison) {
    CIncrementalMemDataObject base;
    base.WriteInt("x", 1);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteInt("x", 1);
    ASSERT_TRUE(snapshot.IsUnchanged());
    snapshot.DetachBase();
    // The snapshot was unchanged a moment ago, but without a base it falls under the same rule as
    // one that never had a base.
    EXPECT_FALSE(snapshot.IsUnchanged());
    EXPECT_EQ(snapshot.GetBase(), nullptr);
    EXPECT_FALSE(snapshot.ResetUnchanged());
    int value = 0;
    EXPECT_TRUE(snapshot.ReadInt("x", value));
    EXPECT_EQ(value, 1);
    // Without a base, an equal value is a new record.
    snapshot.WriteInt("x", 1);
    EXPECT_FALSE(Shares(base, snapshot, "x"));
}

TEST(IncrementalMemDataObject, WritingANameTwiceKeepsOneEntryAndReleasesTheFirstRecord) {
    CIncrementalMemDataObject base;
    base.WriteInt("x", 1);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteInt("x", 1);
    EXPECT_EQ(base.FindRecord("x")->GetReferenceCount(), 2);
    // The second write drops the shared int record, so the base's count goes from 2 back to 1, and
    // the string takes its place under the one name.
    snapshot.WriteString("x", "two");
    EXPECT_EQ(snapshot.GetValuesCount(), 1);
    EXPECT_EQ(base.FindRecord("x")->GetReferenceCount(), 1);
    EXPECT_EQ(ReadText(snapshot, "x"), "two");
}

TEST(IncrementalMemDataObject, ResetUnchangedStartsAFreshComparisonAfterRemoveAllValues) {
    CIncrementalMemDataObject base;
    base.WriteInt("x", 1);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteInt("x", 2);
    snapshot.RemoveAllValues();
    EXPECT_EQ(snapshot.GetValuesCount(), 0);
    // Removing the values does not clear the mark left by writing 2 over the base's 1.
    // ResetUnchanged does, and it returns true because a base is still attached; the two calls
    // belong together before a snapshot is filled again.
    EXPECT_FALSE(snapshot.IsUnchanged());
    EXPECT_TRUE(snapshot.ResetUnchanged());
    snapshot.WriteInt("x", 1);
    EXPECT_TRUE(snapshot.IsUnchanged());
}

TEST(IncrementalMemDataObject, ReadsCheckTheWrittenKind) {
    CIncrementalMemDataObject snapshot;
    snapshot.WriteFloat("g", 1.5f);
    snapshot.WriteObject("o", CIntHolder(5));
    double asDouble = 0.0;
    // No conversion takes place between kinds, not even from float to double, which would lose
    // nothing.
    EXPECT_FALSE(snapshot.ReadDouble("g", asDouble));
    float asFloat = 0.0f;
    EXPECT_TRUE(snapshot.ReadFloat("g", asFloat));
    EXPECT_EQ(asFloat, 1.5f);
    EXPECT_FALSE(snapshot.ReadFloat("missing", asFloat));
    CIntHolder holder(9);
    EXPECT_FALSE(snapshot.ReadObject("g", holder));
    // A refused read leaves the target as it was, so the 9 stays.
    EXPECT_EQ(holder.x, 9);
    EXPECT_TRUE(snapshot.ReadObject("o", holder));
    EXPECT_EQ(holder.x, 5);
    EXPECT_TRUE(snapshot.HasValue("o"));
    EXPECT_TRUE(snapshot.RemoveValue("o"));
    // Removing a name that is already gone succeeds too, so the result does not tell whether there
    // was something to remove.
    EXPECT_TRUE(snapshot.RemoveValue("o"));
    EXPECT_FALSE(snapshot.HasValue("o"));
}

TEST(IncrementalMemDataObject, AFailedWriteStoresNothingAndLosesTheOldValue) {
    CIncrementalMemDataObject base;
    base.WriteInt("x", 1);
    base.WriteObject("o", CIntHolder(1));

    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteInt("x", 1);
    // A null pointer with a size of 4 is refused. The int written just before is lost as well, so
    // a caller cannot rely on the old value after a failed write.
    EXPECT_FALSE(snapshot.WriteData("x", nullptr, 4));
    EXPECT_FALSE(snapshot.HasValue("x"));
    EXPECT_FALSE(snapshot.IsUnchanged());

    CIncrementalMemDataObject other(&base);
    other.WriteObject("o", CIntHolder(1));
    // The name held an object equal to the base's. When the new object's Serialize fails, neither
    // that earlier object nor a half-written one may remain.
    EXPECT_FALSE(other.WriteObject("o", CRefusingObject()));
    EXPECT_FALSE(other.HasValue("o"));
    EXPECT_FALSE(other.IsUnchanged());
    // A write without a name is refused rather than stored.
    EXPECT_FALSE(other.WriteInt(nullptr, 1));
}
