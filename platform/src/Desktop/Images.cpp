// PNG files of captures (libpng's simplified interface) and the comparison of images.
#include "Platform/Desktop.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Platform::Desktop {

namespace {

// Returns false so that a caller can report the reason and fail in one statement; a null error
// drops the reason.
bool Fail(std::string* error, std::string reason) {
    if (error != nullptr)
        *error = std::move(reason);
    return false;
}

// Four bytes a pixel, without row padding: 2 x 3 pixels need exactly 24 bytes. The cast comes
// first so that the product is formed in size_t.
bool ValidImage(const SImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

// What differs, as black where the pixels match and red where they do not.
SImage DifferenceImage(const SImage& expected, const SImage& actual, int tolerance) {
    SImage difference;
    // Large enough for both images: 4 x 2 against 3 x 5 gives 4 x 5.
    difference.width = std::max(expected.width, actual.width);
    difference.height = std::max(expected.height, actual.height);
    difference.pixels.assign(static_cast<std::size_t>(difference.width) * difference.height * 4, 0);
    for (int y = 0; y < difference.height; ++y) {
        for (int x = 0; x < difference.width; ++x) {
            std::uint8_t* pixel = difference.pixels.data() + (static_cast<std::size_t>(y) * difference.width + x) * 4;
            // A pixel that either image lacks counts as different, and the channel loop is then
            // skipped so that nothing is read outside the smaller image.
            const bool inBoth = x < expected.width && y < expected.height && x < actual.width && y < actual.height;
            bool differs = !inBoth;
            // Only the three colour channels count; alpha is ignored, as in CompareImages.
            for (int channel = 0; inBoth && channel < 3; ++channel) {
                const int first = expected.pixels[(static_cast<std::size_t>(y) * expected.width + x) * 4 + channel];
                const int second = actual.pixels[(static_cast<std::size_t>(y) * actual.width + x) * 4 + channel];
                // The tolerance itself still matches: 10 against 13 passes with 3 and differs with
                // 2.
                differs = differs || std::abs(first - second) > tolerance;
            }
            // The bytes are in the order blue, green, red, alpha. Blue and green keep the 0 from
            // the assignment above.
            pixel[2] = differs ? 255 : 0;
            pixel[3] = 255;
        }
    }
    return difference;
}

} // namespace

bool SavePng(const SImage& image, const std::string& path, std::string* error) {
    if (!ValidImage(image))
        return Fail(error, "SavePng: the image is empty or its pixels do not match its size");
    // Written beside the target and renamed at the end, so a failed write leaves an existing file
    // at the path as it was.
    const std::string temporary = path + ".tmp";
    png_image header;
    // libpng expects the structure cleared and its version set before the first call.
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_BGRA;
    if (png_image_write_to_file(&header, temporary.c_str(), 0, image.pixels.data(), image.width * 4, nullptr) == 0) {
        // The reason is copied out before the header is released.
        const std::string reason = header.message;
        png_image_free(&header);
        ::unlink(temporary.c_str());
        return Fail(error, "SavePng: cannot write \"" + temporary + "\": " + reason);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Fail(error, "SavePng: cannot rename \"" + temporary + "\" to \"" + path + "\": " + std::strerror(errno));
    }
    return true;
}

std::optional<SImage> LoadPng(const std::string& path, std::string* error) {
    png_image header;
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&header, path.c_str()) == 0) {
        Fail(error, "LoadPng: cannot read \"" + path + "\": " + header.message);
        png_image_free(&header);
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts whatever the file holds to four
    // bytes a pixel.
    header.format = PNG_FORMAT_BGRA;
    SImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.pixels.resize(PNG_IMAGE_SIZE(header));
    if (png_image_finish_read(&header, nullptr, image.pixels.data(), image.width * 4, nullptr) == 0) {
        Fail(error, "LoadPng: cannot decode \"" + path + "\": " + header.message);
        png_image_free(&header);
        return std::nullopt;
    }
    return image;
}

// The tolerance applies to each colour channel, while the allowance is a number of pixels.
SComparison CompareImages(const SImage& expected, const SImage& actual, int tolerance, std::size_t allowed,
                          const std::string& name) {
    SComparison result;
    char line[160];
    if (expected.width != actual.width || expected.height != actual.height) {
        std::snprintf(line, sizeof line, "the sizes differ: expected %d x %d, actual %d x %d", expected.width,
                      expected.height, actual.width, actual.height);
        result.message = line;
        // With different sizes no pixels are compared: the whole area covering both counts as
        // differing, so 4 x 2 against 3 x 5 gives 20.
        result.differing =
            static_cast<std::size_t>(std::max(expected.width, actual.width)) * std::max(expected.height, actual.height);
    } else {
        int listed = 0;
        for (int y = 0; y < expected.height; ++y) {
            for (int x = 0; x < expected.width; ++x) {
                // One offset serves both images because their sizes are equal here.
                const std::size_t at = (static_cast<std::size_t>(y) * expected.width + x) * 4;
                bool differs = false;
                for (int channel = 0; channel < 3; ++channel)
                    differs =
                        differs || std::abs(expected.pixels[at + channel] - actual.pixels[at + channel]) > tolerance;
                if (!differs)
                    continue;
                // Counted once a pixel, however many of its channels differ.
                ++result.differing;
                // Only the first five are listed, to keep the message short; the count above still
                // covers them all.
                if (listed++ < 5) {
                    std::snprintf(line, sizeof line, "\n  (%d, %d): expected #%06X, actual #%06X", x, y,
                                  static_cast<unsigned>(expected.At(x, y)), static_cast<unsigned>(actual.At(x, y)));
                    result.message += line;
                }
            }
        }
        std::snprintf(line, sizeof line, "%zu of %d pixels differ beyond %d (%zu allowed)", result.differing,
                      expected.width * expected.height, tolerance, allowed);
        // The summary needs the final count, so it is put in front of the listed pixels
        // afterwards.
        result.message = line + result.message;
    }
    result.same = result.differing <= allowed;
    // Images are written only for a failed comparison, and only if this variable names a folder;
    // unset and empty both turn it off.
    const char* folder = std::getenv("ORVIK_IMAGE_DIFF_DIR");
    if (!result.same && folder != nullptr && *folder != '\0') {
        const std::string base = std::string(folder) + "/" + name;
        // An image that SavePng would reject, such as an empty one, is left out.
        if (ValidImage(expected))
            SavePng(expected, base + "-expected.png");
        if (ValidImage(actual))
            SavePng(actual, base + "-actual.png");
        SavePng(DifferenceImage(expected, actual, tolerance), base + "-difference.png");
        result.message += "\n  images written to " + base + "-{expected,actual,difference}.png";
    }
    return result;
}

} // namespace Platform::Desktop
