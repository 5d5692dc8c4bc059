// PCM to float and back, and the by-value pass-through.
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"

#include <cstdint>
#include <cstring>

namespace OrvikExt::DXPlugin {

namespace {

// One multiplication per sample, so every instruction set gives the same floats to the last bit.
[[gnu::always_inline]] inline void ConvertInt16(const BYTE* samples, int count, float* values) {
    // Full scale is 32767, so -32768 becomes about -1.00003. ConvertFromFloat clips that to -1 and
    // gives -32767 back.
    constexpr float scale = 1.0f / 32767.0f;
    for (int i = 0; i < count; ++i) {
        std::int16_t sample;
        // Copied bytewise because `samples` need not be aligned for 16-bit reads.
        std::memcpy(&sample, samples + 2 * i, sizeof sample);
        values[i] = sample * scale;
    }
}

using ConvertFunction = void (*)(const BYTE*, int, float*);

void ConvertInt16Baseline(const BYTE* samples, int count, float* values) { ConvertInt16(samples, count, values); }

// Every block of 16-bit audio goes through here: twice the lanes where the processor has them.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
[[gnu::target("avx2")]] void ConvertInt16Avx2(const BYTE* samples, int count, float* values) {
    // The forced inlining matters: the loop is compiled again inside this function and so may use
    // AVX2, which a call to a shared copy could not.
    ConvertInt16(samples, count, values);
}

ConvertFunction ChooseInt16Conversion() {
    return __builtin_cpu_supports("avx2") ? &ConvertInt16Avx2 : &ConvertInt16Baseline;
}
#else
ConvertFunction ChooseInt16Conversion() { return &ConvertInt16Baseline; }
#endif

} // namespace

void ConvertToFloat(const BYTE* samples, int bits, int count, float* values) {
    if (bits == 16) {
        // Chosen on the first 16-bit call and kept; initialisation of a local static is
        // thread-safe.
        static const ConvertFunction convert = ChooseInt16Conversion();
        convert(samples, count, values);
    } else if (bits == 8) {
        // Byte 255 gives 1, 128 gives 0, and 0 gives -128 / 127, about -1.008.
        constexpr float scale = 1.0f / 127.0f;
        for (int i = 0; i < count; ++i)
            values[i] = (static_cast<int>(samples[i]) - 128) * scale;
    }
}

void ConvertFromFloat(const float* values, BYTE* samples, int bits, int count) {
    using Orvik::Core::TruncateToInt;
    using Orvik::DataModel::Objects::ClampToRange;
    if (bits == 16) {
        for (int i = 0; i < count; ++i) {
            // Clipping comes before scaling, so the product fits 16 bits: 1.5 gives 32767, 0.5
            // gives 16383.5 and is cut to 16383, -0.5 gives -16383.
            const auto sample =
                static_cast<std::int16_t>(TruncateToInt(ClampToRange(values[i], -1.0f, 1.0f) * 32767.0f));
            std::memcpy(samples + 2 * i, &sample, sizeof sample);
        }
    } else if (bits == 8) {
        // The result runs from 1 (for -1) to 255 (for 1); 0.5 gives 63 + 128 = 191.
        for (int i = 0; i < count; ++i)
            samples[i] = static_cast<BYTE>(TruncateToInt(ClampToRange(values[i], -1.0f, 1.0f) * 127.0f) + 128);
    }
}

void PassThrough(const BYTE* input, int inputBits, const float* inputValues, BYTE* output, int outputBits, int count) {
    // A negative count must stop here: cast to size_t below it would become a huge length.
    if (input == output || count <= 0)
        return;
    // Equal widths bypass the floats, which would turn a 16-bit -32768 into -32767.
    if (inputBits == outputBits) {
        std::memcpy(output, input, static_cast<std::size_t>(count) * static_cast<std::size_t>(inputBits / 8));
    } else if (outputBits == 32) {
        std::memcpy(output, inputValues, static_cast<std::size_t>(count) * sizeof(float));
    } else {
        ConvertFromFloat(inputValues, output, outputBits, count);
    }
}

void FillSilence(BYTE* samples, int bits, int count) {
    if (count <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(bits / 8);
    // Filling bytewise works for the wider formats because zero bytes are 0 both as a 16-bit
    // integer and as a float.
    std::memset(samples, bits == 8 ? 128 : 0, bytes);
}

} // namespace OrvikExt::DXPlugin
