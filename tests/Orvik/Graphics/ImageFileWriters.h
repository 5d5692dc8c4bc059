// Fixtures of the image tests: PNG files of every colour type written with libpng's own writer, and
// BMP files of a few bytes of header, both into a test's temporary folder. When
// ORVIK_IMAGE_FILES_DIR names a folder, every file written is copied there too (how the fuzz
// corpus of the image readers was seeded).
#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ImageFilesTest {

// One PNG: its header fields, its rows as the file stores them (16-bit samples big-endian,
// low-bit samples packed), and the optional palette and transparency.
struct SPngPlan {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha; // tRNS of a paletted file
    bool hasTransparentColor = false;       // tRNS of a grey or RGB file
    png_color_16 transparentColor{};
};

inline void KeepCopy(const std::string& path) {
    if (const char* folder = std::getenv("ORVIK_IMAGE_FILES_DIR"); folder != nullptr) {
        std::error_code ignored;
        std::filesystem::copy_file(path, std::filesystem::path(folder) / std::filesystem::path(path).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

// libpng jumps back here on an error, so this frame holds plain data only.
inline bool WritePngFrame(std::FILE* file, const SPngPlan& plan, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(plan.width), static_cast<png_uint_32>(plan.height), plan.bitDepth,
                 plan.colorType, plan.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!plan.palette.empty())
        png_set_PLTE(png, info, plan.palette.data(), static_cast<int>(plan.palette.size()));
    if (!plan.paletteAlpha.empty())
        png_set_tRNS(png, info, plan.paletteAlpha.data(), static_cast<int>(plan.paletteAlpha.size()), nullptr);
    if (plan.hasTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, &plan.transparentColor);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline bool WritePng(const std::string& path, const SPngPlan& plan) {
    std::vector<png_bytep> rows;
    for (const auto& row : plan.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = WritePngFrame(file, plan, rows.data());
    const bool closed = std::fclose(file) == 0;
    KeepCopy(path);
    return written && closed;
}

// An 8-bit RGBA PNG of the given pixels, top row first, each R, G, B, A.
inline bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    SPngPlan plan;
    plan.width = width;
    plan.height = height;
    plan.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int row = 0; row < height; ++row)
        plan.rows.emplace_back(rgba.begin() + row * width * 4, rgba.begin() + (row + 1) * width * 4);
    return WritePng(path, plan);
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    KeepCopy(path);
}

inline void Put32Le(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<std::uint8_t>(value >> (8 * index));
}

// A bottom-up BMP with a 40-byte header. `pixels` are the rows as the file stores them, bottom row
// first, each padded to 4 bytes; an 8-bit file gets a grey palette.
inline std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, const std::vector<std::uint8_t>& pixels) {
    const std::size_t paletteBytes = bits == 8 ? 256 * 4 : 0;
    const std::size_t offset = 14 + 40 + paletteBytes;
    std::vector<std::uint8_t> bytes(offset);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32Le(bytes, 2, static_cast<std::uint32_t>(offset + pixels.size()));
    Put32Le(bytes, 10, static_cast<std::uint32_t>(offset));
    Put32Le(bytes, 14, 40);
    Put32Le(bytes, 18, static_cast<std::uint32_t>(width));
    Put32Le(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<std::uint8_t>(bits);
    for (std::size_t entry = 0; entry < paletteBytes / 4; ++entry)
        for (int channel = 0; channel < 3; ++channel)
            bytes[54 + entry * 4 + channel] = static_cast<std::uint8_t>(entry);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A PNG chunk of the type and data, with its length and CRC.
inline std::vector<std::uint8_t> PngChunk(const char* type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk(4);
    for (int index = 0; index < 4; ++index)
        chunk[index] = static_cast<std::uint8_t>(data.size() >> (8 * (3 - index)));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int index = 0; index < 4; ++index)
        chunk.push_back(static_cast<std::uint8_t>(crc >> (8 * (3 - index))));
    return chunk;
}

// A PNG of a signature, a valid header claiming width x height RGBA pixels, and an empty IDAT: the
// reader gets as far as the picture's rows before it finds nothing.
inline std::vector<std::uint8_t> MakeClaimingPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header(13);
    for (int index = 0; index < 4; ++index) {
        header[index] = static_cast<std::uint8_t>(width >> (8 * (3 - index)));
        header[4 + index] = static_cast<std::uint8_t>(height >> (8 * (3 - index)));
    }
    header[8] = 8;
    header[9] = PNG_COLOR_TYPE_RGB_ALPHA;
    const std::vector<std::uint8_t> chunk = PngChunk("IHDR", header);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    const std::vector<std::uint8_t> data = PngChunk("IDAT", {});
    bytes.insert(bytes.end(), data.begin(), data.end());
    const std::vector<std::uint8_t> end = PngChunk("IEND", {});
    bytes.insert(bytes.end(), end.begin(), end.end());
    return bytes;
}

} // namespace ImageFilesTest
