// Tests of the framework's value holders over the data model's reference types: texts and
// functions, kept by proxies and handed out as copies by factories.
#include "Orvik/Core/ValueFactory.h"
#include "Orvik/DataModel/CaptureObjectFactory.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>

using Orvik::Core::TValue;
using Orvik::Core::TValueFactory;
using Orvik::Math::CConstantBinaryFunction;
using Orvik::Math::CConstantFunction;
using Orvik::Math::IBinaryFunction;
using Orvik::Math::IFunction;
using OrvikTest::CEventCounter;

TEST(ValueHolders, ATextHolderTellsNullFromEmptyAndNeverAPointerFromItself) {
    TValue<const char*> text;
    CEventCounter counter(text.GetValueChangedEvent());
    // A new holder has a null text, so the empty string already counts as a change, and going back
    // to null is the second one.
    text.SetValue("");
    EXPECT_STREQ(text.GetValue(), "");
    text.SetValue(nullptr);
    EXPECT_EQ(text.GetValue(), nullptr);
    EXPECT_EQ(counter.count, 2);
    text.SetValue("abc");
    // The pointer given here is the holder's own text. It must not be released before it is
    // compared, and as the text is the same, no event follows: the count stays at 3.
    text.SetValue(text.GetValue());
    EXPECT_EQ(counter.count, 3);
}

TEST(ValueHolders, ATextFactoryHandsOutNullForANullText) {
    TValueFactory<const char*> text;
    EXPECT_EQ(text.CreateValue(), nullptr);
    text.SetValue("");
    // The caller owns the copy and has to release it as an array, hence the array form of
    // unique_ptr.
    const std::unique_ptr<const char[]> copy(text.CreateValue());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "");
}

TEST(ValueHolders, FunctionHoldersCloneEveryWriteAndFire) {
    TValue<const IFunction&> curve;
    CEventCounter counter(curve.GetValueChangedEvent());
    const CConstantFunction two(2.0f);
    curve.SetValue(two);
    // Functions are not compared, so even writing back the held one fires. The holder must clone
    // it before it lets go of the old one, since both are the same object.
    curve.SetValue(curve.GetValue());
    EXPECT_EQ(counter.count, 2);
    EXPECT_NE(&curve.GetValue(), &two);

    TValueFactory<const IBinaryFunction&> surface;
    // The function passed in is a temporary and is gone after this line, so the factory has to
    // keep a clone for CreateValue to copy from.
    surface.SetValue(CConstantBinaryFunction(3.0f));
    const std::unique_ptr<const IBinaryFunction> copy(surface.CreateValue());
    EXPECT_EQ(copy->GetValue(1.0f, 1.0f), 3.0f);
}
