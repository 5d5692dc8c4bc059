// Fuzz target of the skin UI reader and the skin window: any bytes become the root skin file, in a
// folder of this process beside a file that is no font and a copy of a real font. A skin window
// with its report off runs the whole cycle of a host: it pre-parses the skin, loads it into a
// headless top-level window and destroys its native window again, which unloads the skin. Each
// builder of the reader adds its elements to the corpus.
#include "FuzzSupport.h"

#include "Orvik/GUI/FrameWindow.h"
#include "Orvik/SkinEngine/SkinWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Orvik;

// The folder of this process's files, made once and removed at exit.
const std::string& SkinUIReaderFuzzFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/orvik-skin-ui-reader-fuzz-XXXXXX";
        OrvikFuzz::Check(mkdtemp(pattern) != nullptr, "a temporary folder is made");
        const std::string path = pattern;
        std::ofstream(path + "/junk.ttf", std::ios::binary) << "not a font";
        std::ofstream(path + "/junk.cur", std::ios::binary) << "not a cursor";
        std::error_code ignored;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path + "/font.ttf", ignored);
        static const std::string removed = path;
        std::atexit([] { std::filesystem::remove_all(removed); });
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string root = SkinUIReaderFuzzFolder() + "/root.xml";
    std::ofstream(root, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    SkinEngine::CGUISkinWindow window;
    window.SetShowReport(false);
    if (window.PreParseSkin(root.c_str()) != nullptr)
        window.LoadSkin(&SkinUIReaderFuzzParent(), root.c_str());
    window.DestroyHandle();
    return 0;
}
