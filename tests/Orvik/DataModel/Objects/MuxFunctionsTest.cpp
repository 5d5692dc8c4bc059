// Tests of the mux functions of multiple param links and of their names.
#include "Orvik/DataModel/Objects/MuxFunctions.h"

#include "Orvik/Containers/StdIterator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

using namespace Orvik::DataModel::Objects;

namespace {

constexpr float kMuxNaN = std::numeric_limits<float>::quiet_NaN();

// Builds the input a mux function expects: an iterator over pointers to value objects, visited in
// the order of the numbers.
float MuxOver(MuxFunction function, std::initializer_list<float> numbers) {
    // A deque keeps its elements where they are when it grows at the end. The pointers taken from
    // emplace_back below would dangle after a reallocation if this were a vector.
    std::deque<Orvik::Core::TValue<float>> storage;
    std::vector<const Orvik::Core::TIConstValue<float>*> values;
    for (float number : numbers)
        values.push_back(&storage.emplace_back(number));
    Orvik::Containers::TStdConstIterator<Orvik::Core::TIConstValue<float>,
                                         std::vector<const Orvik::Core::TIConstValue<float>*>>
        iterator(values);
    return function(iterator);
}

} // namespace

TEST(MuxFunctions, CombineTheValuesAsNamed) {
    struct SCase {
        const char* name;
        std::initializer_list<float> values;
        float expected;
    };
    // A null or unknown name falls back to the mean: (1 + 3) / 2 = 2. A leading minus negates the
    // combined result, not the inputs: "-max" of 0.2 and 0.7 is -0.7. A comparison must hold along
    // the whole chain: 0.1, 0.5, 0.4 fails "<" at the last step although 0.1 is below both others.
    // A single value passes.
    const SCase cases[] = {
        {"mean", {1.0f, 2.0f, 6.0f}, 3.0f},
        {nullptr, {1.0f, 3.0f}, 2.0f},
        {"unknown", {1.0f, 3.0f}, 2.0f},
        {"max", {0.2f, 0.7f, 0.5f}, 0.7f},
        {"min", {0.2f, 0.7f, 0.1f}, 0.1f},
        {"-mean", {1.0f, 3.0f}, -2.0f},
        {"-max", {0.2f, 0.7f}, -0.7f},
        {"-min", {0.2f, 0.7f}, -0.2f},
        {"<", {0.1f, 0.5f, 0.4f}, 0.0f},
        {"<", {0.1f, 0.5f, 0.9f}, 1.0f},
        {"<", {0.1f, 0.1f}, 0.0f},
        {"<=", {0.1f, 0.1f, 0.2f}, 1.0f},
        {"<=", {0.2f, 0.1f}, 0.0f},
        {">", {0.9f, 0.5f, 0.1f}, 1.0f},
        {">", {0.9f, 0.9f}, 0.0f},
        {">=", {0.9f, 0.9f, 0.1f}, 1.0f},
        {">=", {0.1f, 0.9f}, 0.0f},
        {"=", {0.3f, 0.3f, 0.3f}, 1.0f},
        {"=", {0.3f, 0.3f, 0.4f}, 0.0f},
        {"<", {5.0f}, 1.0f},
        {">", {5.0f}, 1.0f},
        {"=", {0.3f, kMuxNaN}, 1.0f},
        {"<=", {0.3f, kMuxNaN}, 1.0f},
        {"<", {0.3f, kMuxNaN}, 1.0f},
        {">=", {0.3f, kMuxNaN}, 0.0f},
        {">", {0.3f, kMuxNaN}, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_FLOAT_EQ(MuxOver(GetMuxFunction(c.name), c.values), c.expected);
    }
}

TEST(MuxFunctions, MaxAndMinKeepTheEarlierOfEqualValues) {
    // +0 and -0 compare equal: the first one stays.
    EXPECT_FALSE(std::signbit(MuxOver(MuxMax, {0.0f, -0.0f})));
    // The zeros compare equal, so only the sign bit can tell which of them was kept.
    EXPECT_TRUE(std::signbit(MuxOver(MuxMin, {-0.0f, 0.0f})));
}
