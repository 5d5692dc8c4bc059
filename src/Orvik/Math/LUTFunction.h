// Lookup tables as functions: TLUTFunction answers y = table(x); the circular variants read a
// constrained-spline table as a ring of samples starting at an offset. All three are stored under
// their class GUID and re-created by the object-factory registry.
#pragma once

#include "Orvik/Containers/Count.h"
#include "Orvik/Core/Assign.h"
#include "Orvik/Core/LookupTable.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/LookupTableSerializer.h"

#include <typeinfo>

namespace Orvik::Math {

using CNearestLookupTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using CLinearLookupTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using CSplineLookupTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;

// The class GUID of TLUTFunction over each kind of table.
template <class Table> struct TLUTFunctionClassId;
template <> struct TLUTFunctionClassId<CNearestLookupTable> {
    static constexpr const char* value = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
};
template <> struct TLUTFunctionClassId<CLinearLookupTable> {
    static constexpr const char* value = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
};
template <> struct TLUTFunctionClassId<CSplineLookupTable> {
    static constexpr const char* value = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
};

// y = table(x). A new function holds an empty table (which answers 0) until its owner sizes and
// fills it through GetTable.
template <class Table>
class TLUTFunction : public virtual IFunction,
                     public virtual Core::TIAssign<IFunction>,
                     public virtual Core::TIExchange<IFunction> {
public:
    static constexpr const char* ClassId = TLUTFunctionClassId<Table>::value;

    TLUTFunction() = default;
    TLUTFunction(const TLUTFunction&) = default;
    ~TLUTFunction() override = default;

    Table& GetTable() { return table; }
    const Table& GetTable() const { return table; }

    float GetValue(float x) const override { return table.GetValue(x); }
    IFunction* Clone() const override { return new TLUTFunction(*this); }

    // Only between two objects of exactly this class: a derived reading (the deprecated ring) has
    // state of its own that a table copy would not carry, on either side.
    bool AssignFrom(const IFunction& source) override {
        if (typeid(source) != typeid(TLUTFunction) || typeid(*this) != typeid(TLUTFunction))
            return false;
        table.AssignFrom(Core::SameClassSource(*this, source).table);
        return true;
    }
    // Only between two objects of exactly this class whose tables have one layout.
    bool ExchangeWith(IFunction& other) override {
        if (typeid(other) != typeid(TLUTFunction) || typeid(*this) != typeid(TLUTFunction))
            return false;
        return ExchangeTables(other);
    }
    bool ExchangeWithSameClass(IFunction& other) override { return ExchangeTables(other); }
    bool PairForExchange(IFunction& other, Core::SExchangePair& pair) override {
        if (typeid(other) != typeid(TLUTFunction) || typeid(*this) != typeid(TLUTFunction))
            return false;
        pair = {&table, &TableOf(other), &ExchangePairedTables};
        return true;
    }
    const char* GetTypeId() const override { return ClassId; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        const Serialization::TLookupTableSerializer<Table> writer(table);
        return stream.WriteObject("table", writer);
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        Serialization::TLookupTableDeSerializer<Table> reader(table);
        return stream.ReadObject("table", reader);
    }

protected:
    Table table;

private:
    // The table of `other`, of exactly this class.
    Table& TableOf(IFunction& other) { return const_cast<TLUTFunction&>(Core::SameClassSource(*this, other)).table; }
    // With `other` of exactly this class: trades the tables when they have one layout.
    bool ExchangeTables(IFunction& other) { return table.ExchangeSamplesWith(TableOf(other)); }
    static bool ExchangePairedTables(Core::SExchangePair& pair) {
        return static_cast<Table*>(pair.first)->ExchangeSamplesWith(*static_cast<Table*>(pair.second), pair.seen);
    }
};

// The table read as a ring of N samples whose logical start is the sample `offset`: the position
// p of x (0 at min, N - 1 at max) reads sample (p + offset) mod N. Between the last sample and the
// wrap the trailing guards keep the curve flat. An offset outside [0, N) (stored, or left by a
// later SetCount) is taken modulo N, so every position stays inside the table.
template <class Table>
class TCircularLUTFunction : public virtual IFunction,
                             public virtual Containers::ICount,
                             public virtual Containers::IConstCount {
public:
    static constexpr const char* ClassId = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";

    TCircularLUTFunction() = default;
    TCircularLUTFunction(const TCircularLUTFunction&) = default;
    ~TCircularLUTFunction() override = default;

    Table& GetTable() { return function.GetTable(); }
    const Table& GetTable() const { return function.GetTable(); }
    int GetOffset() const { return offset; }
    void SetOffset(int value) { offset = value; }

    int GetCount() const override { return count; }

    void SetCount(int n) override {
        count = n;
        function.GetTable().SetCount(n);
    }

    float GetValue(float x) const override {
        const Table& table = function.GetTable();
        const int n = table.GetCount();
        if (n <= 0)
            return 0.0f;
        const float samples = static_cast<float>(n);
        float c = table.GetPosition(x) + static_cast<float>(WrappedOffset(n));
        if (c >= samples)
            c = c - samples;
        return table.GetValueAtPosition(c, samples);
    }

    IFunction* Clone() const override { return new TCircularLUTFunction(*this); }
    const char* GetTypeId() const override { return ClassId; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        const bool tableWritten = function.Serialize(stream);
        return stream.WriteInt("offset", offset) && tableWritten;
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        const bool tableRead = function.DeSerialize(stream);
        const bool offsetRead = stream.ReadInt("offset", offset);
        count = function.GetTable().GetCount();
        return tableRead && offsetRead;
    }

private:
    int WrappedOffset(int n) const {
        const int wrapped = offset % n;
        return wrapped < 0 ? wrapped + n : wrapped;
    }

    TLUTFunction<Table> function;
    int offset = 0;
    int count = 0;
};

// The older ring reading, kept so that stored data naming it still loads: the offset is in x
// units, and x + offset above max wraps down once by the span (max - min); it never wraps up.
template <class Table> class TDeprecatedCircularLUTFunction : public TLUTFunction<Table> {
public:
    static constexpr const char* ClassId = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";

    TDeprecatedCircularLUTFunction() = default;
    TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction&) = default;
    ~TDeprecatedCircularLUTFunction() override = default;

    float GetOffsetValue() const { return offsetValue; }
    void SetOffsetValue(float value) { offsetValue = value; }

    float GetValue(float x) const override {
        const Table& table = this->table;
        float shifted = x + offsetValue;
        if (shifted > table.GetMax())
            shifted = shifted - (table.GetMax() - table.GetMin());
        return table.GetValue(shifted);
    }

    IFunction* Clone() const override { return new TDeprecatedCircularLUTFunction(*this); }
    const char* GetTypeId() const override { return ClassId; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        const bool tableWritten = TLUTFunction<Table>::Serialize(stream);
        return stream.WriteFloat("offsetValue", offsetValue) && tableWritten;
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        const bool tableRead = TLUTFunction<Table>::DeSerialize(stream);
        return stream.ReadFloat("offsetValue", offsetValue) && tableRead;
    }

private:
    float offsetValue = 0.0f;
};

} // namespace Orvik::Math
