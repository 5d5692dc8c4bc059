// Fuzz target of the skin UI reader and the skin window: any bytes become the root skin file, in a
// folder of this process beside a file that is no font, a copy of a real font, and pictures that
// image attributes may name: a good one, a truncated one, one claiming 100000 x 100000 pixels, one
// of a single pixel, one claiming none, and a folder named like a picture. A skin window with its
// report off runs the whole cycle of a host: it pre-parses the skin, loads it into a headless
// top-level window and destroys its native window again, which unloads the skin. Each builder of
// the reader adds its elements to the corpus.
#include "FuzzFolder.h"
#include "FuzzReadBudgets.h"
#include "FuzzSupport.h"

#include "Orvik/GUI/FrameWindow.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Orvik;

// A 2 x 2 RGBA PNG, and the header of one that claims 100000 x 100000 pixels and holds none.
const std::vector<unsigned char> kSmallPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x84, 0x19, 0x60, 0x0C, 0x00, 0x47, 0xCA, 0x07,
    0xF9, 0x67, 0x59, 0x6E, 0xB7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
const std::vector<unsigned char> kHugePng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x01, 0x86,
    0xA0, 0x00, 0x01, 0x86, 0xA0, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA8, 0x52, 0x0B, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x49,
    0x44, 0x41, 0x54, 0x35, 0xAF, 0x06, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The smallest pictures a film strip may be cut from: a 1 x 1 RGBA PNG, and one that claims 0 x 0
// pixels (which no reader decodes).
const std::vector<unsigned char> kPixelPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xDF, 0xC0, 0xF0, 0x1F, 0x00, 0x06, 0x80, 0x02, 0x7F,
    0x10, 0x4C, 0x1B, 0xE1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
const std::vector<unsigned char> kEmptyPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x3B, 0x8B, 0x7C, 0x12, 0x00,
    0x00, 0x00, 0x08, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x48, 0x06,
    0x89, 0xD2, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
}

// The folder of this process's files, made once and removed at exit.
const std::string& SkinUIReaderFuzzFolder() {
    static const std::string folder = [] {
        const std::string path = OrvikFuzz::MakeFuzzFolder("orvik-skin-ui-reader-fuzz");
        std::ofstream(path + "/junk.ttf", std::ios::binary) << "not a font";
        std::ofstream(path + "/junk.cur", std::ios::binary) << "not a cursor";
        WriteFile(path + "/picture.png", kSmallPng, kSmallPng.size());
        WriteFile(path + "/truncated.png", kSmallPng, kSmallPng.size() / 2);
        WriteFile(path + "/huge.png", kHugePng, kHugePng.size());
        WriteFile(path + "/pixel.png", kPixelPng, kPixelPng.size());
        WriteFile(path + "/empty.png", kEmptyPng, kEmptyPng.size());
        std::filesystem::create_directories(path + "/folder.png");
        std::error_code ignored;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path + "/font.ttf", ignored);
        return path;
    }();
    return folder;
}

// The headless top-level window the skins load into, made once.
GUI::IWidget& SkinUIReaderFuzzParent() {
    static GUI::CFrameWindow* const parent = [] {
        auto* window = new GUI::CFrameWindow();
        OrvikFuzz::Check(window->Create(static_cast<HWND>(nullptr)), "the parent window is made");
        return window;
    }();
    return *parent->GetContentWidget();
}

} // namespace

// Once per process: the lowered read budgets and the folder of fixed files.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    OrvikFuzz::LowerSkinReadBudgets();
    SkinUIReaderFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = SkinUIReaderFuzzFolder() + "/root.xml";
    OrvikFuzz::WriteFuzzFile(root, data, size);
    SkinEngine::CGUISkinWindow window;
    window.SetShowReport(false);
    if (window.PreParseSkin(root.c_str()) != nullptr)
        window.LoadSkin(&SkinUIReaderFuzzParent(), root.c_str());
    window.DestroyHandle();
    // What a host's message loop does between two skins: the messages the skin's windows posted and
    // the parent's paint. Left queued, they would grow from run to run, and a run that ends with
    // more memory than it began is run once more to look for a leak.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    return 0;
}
