// Window captures and image files for tests and the host: what a user would see of a window, PNG
// files to keep or look at, and a comparison with a readable message.
//
// How later tests compare: drawings made by the GDI alone are exact, so compare them exactly
// (tolerance 0, no differing pixels). Text and OpenGL output vary with the font files and the Mesa
// version: compare them structurally (the bounding box of a colour, probes at known columns) or
// with a tolerance, never pixel for pixel.
#pragma once

#include "Platform/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Desktop {

// Top-down rows of 8-bit blue, green, red and alpha.
struct SImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    // The colour at (x, y) (inside the image).
    COLORREF At(int x, int y) const;
};

enum class ECapture { Client, Window };

// The window's surface composed with its visible descendants from the bottom of the z-order up,
// each cut to its parent's client area, alpha forced to 255. Nothing for a handle that is no
// window or a window without pixels (empty or beyond the surface budget), with the reason in
// `error` when given.
std::optional<SImage> CaptureWindow(HWND window, ECapture part = ECapture::Client, std::string* error = nullptr);

// Invalidates the part of the window's client area (NULL: all of it) with erase, children
// included, as a window moving off it would, without anything else changing; false for a handle
// that is no window.
bool ExposeWindow(HWND window, const RECT* rect = nullptr);

// Writes the image as an 8-bit RGBA PNG through a temporary file beside `path`, renamed over it only
// when complete; false (the target untouched) on failure, with the reason in `error`.
bool SavePng(const SImage& image, const std::string& path, std::string* error = nullptr);
std::optional<SImage> LoadPng(const std::string& path, std::string* error = nullptr);

struct SComparison {
    bool same = false;
    std::size_t differing = 0; // pixels beyond the tolerance
    std::string message;       // sizes, counts and the first differing pixels
};
// Whether the images match: each channel within `tolerance`, at most `allowed` pixels beyond it.
// When ORVIK_IMAGE_DIFF_DIR names a folder, a failed comparison writes "<name>-expected.png",
// "<name>-actual.png" and "<name>-difference.png" there (`name` defaults to "image").
SComparison CompareImages(const SImage& expected, const SImage& actual, int tolerance = 0, std::size_t allowed = 0,
                          const std::string& name = "image");

} // namespace Platform::Desktop
