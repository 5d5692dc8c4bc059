// Fonts realised through FreeType: faces resolved from the private font list or through
// fontconfig, sizes from the description, cached advances and glyph images, and the painting of
// one line (background cell, glyph coverage, underline and strike-out bars) into a surface.
#include "TextEngine.h"

#include "PlatformInternal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

namespace Platform::Internal {

namespace {

// Turns a LOGFONTA into a cached CRealisedFont, and measures and paints single lines of text with
// it. RealiseLocked first follows changes to the private font list, then normalises the
// description and looks it up; on a miss it resolves a face and computes the metrics. Measuring
// and drawing share AdvanceLocked, so their widths agree, and DrawLineLocked blends the images
// that GlyphLocked renders. One CTextState holds faces, resolutions and realised fonts under a
// mutex, which callers take through LockText. A realised font may be dropped by a later
// RealiseLocked, so its pointer must not outlive the lock.
constexpr char FallbackFamily[] = "DejaVu Sans";
constexpr char FallbackFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Bounds of the caches: realised fonts, the resolutions of names, the glyph images of all fonts
// together and the advances of one font beyond the first 256 characters.
constexpr std::size_t MaxRealisedFonts = 64;
constexpr std::size_t MaxResolutions = 256;
constexpr std::size_t MaxGlyphBytes = std::size_t{32} << 20;
constexpr std::size_t MaxAdvances = 1 << 16;
// Positions are kept within this before they become integers.
constexpr double MaxCoordinate = 1 << 30;
// The shear of a synthetic oblique, as fontconfig asks for it.
constexpr FT_Fixed SyntheticShear = 0x3333;
// Every glyph is loaded this one way, for measuring and for drawing.
constexpr FT_Int32 LoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Owns one FreeType face and cannot be copied, since two owners would release it twice.
// FT_Done_Face also frees the sizes made from the face, so realised fonts must be gone before
// their face is.
struct CFace {
    FT_Face face = nullptr;
    CFace() = default;
    CFace(const CFace&) = delete;
    CFace& operator=(const CFace&) = delete;
    ~CFace() {
        if (face != nullptr)
            FT_Done_Face(face);
    }
};

// One entry of the table that private families are matched against. The face pointer is borrowed
// from CTextState::faces, so the table is emptied whenever those are.
struct SPrivateFace {
    std::string family;
    int weight = FW_NORMAL;
    bool italic = false;
    CFace* face = nullptr;
};

// The outcome of a name lookup: a borrowed face and what must be synthesised on it. The shear is
// in 16.16 fixed point, where 0x10000 is 1, and takes effect only when oblique is set.
struct SResolution {
    CFace* face = nullptr;
    bool embolden = false;
    bool oblique = false;
    FT_Matrix shear{0x10000, 0, 0, 0x10000};
};

// A rendered image with one coverage byte per pixel, 0 to 255, for monochrome fonts too. Blank
// characters and failed renderings are kept as empty images, so they are not tried again at each
// use.
struct SGlyph {
    int left = 0; // from the pen position to the image's left column
    int top = 0;  // from the image's top row up to the pen position
    int width = 0;
    int rows = 0;
    std::vector<BYTE> coverage; // rows x width
};

int ClampToInt(double value) {
    // NaN is the value that differs from itself; it is caught here because clamping would let it
    // through to lround. Clamping before rounding keeps the result within int.
    if (!(value == value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, -MaxCoordinate, MaxCoordinate)));
}

// Folds A to Z alone, whatever the locale, and leaves other bytes as they are, so non-ASCII family
// names match only byte for byte.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& character : lower) {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return lower;
}

std::string FaceName(const LOGFONTA& font) {
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE - 1));
}

RECT Intersect(const RECT& first, const RECT& second) {
    RECT result{std::max(first.left, second.left), std::max(first.top, second.top), std::min(first.right, second.right),
                std::min(first.bottom, second.bottom)};
    // Disjoint rectangles give an all-zero result instead of an inverted one, and the callers' row
    // loops then run zero times.
    if (result.left >= result.right || result.top >= result.bottom)
        return RECT{};
    return result;
}

Pixel Blend(Pixel old, Pixel text, int coverage) {
    Pixel result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = static_cast<int>((old >> shift) & 0xFF);
        const int to = static_cast<int>((text >> shift) & 0xFF);
        const int delta = (to - from) * coverage;
        // Rounds the step to the nearest value on its magnitude, so brightening and darkening
        // behave alike. From 0 to 255 at coverage 128 the step is (32640 + 127) / 255 = 128; at
        // coverage 255 the result is exactly the text colour.
        const int step = delta >= 0 ? (delta + 127) / 255 : -((-delta + 127) / 255);
        result |= static_cast<Pixel>(from + step) << shift;
    }
    return result; // alpha 0
}

} // namespace

// A font at one size, turn and style: metrics in pixels plus caches of advances and glyph images
// that fill on demand. It owns its FT_Size but borrows the face, which other realised fonts may
// share.
class CRealisedFont {
public:
    // -1 marks an advance not measured yet, because 0 is a valid advance.
    CRealisedFont() { lowAdvances.fill(-1); }
    CRealisedFont(const CRealisedFont&) = delete;
    CRealisedFont& operator=(const CRealisedFont&) = delete;
    ~CRealisedFont() {
        if (size != nullptr)
            FT_Done_Size(size);
    }

    FT_Face face = nullptr;
    FT_Size size = nullptr;
    bool mono = false;
    FT_Pos embolden = 0; // 26.6
    bool transformed = false;
    FT_Matrix transform{0x10000, 0, 0, 0x10000};
    double sine = 0;
    double cosine = 1;
    int ascent = 0;
    int cell = 1;
    // The bar positions are counted in pixels down from the cell's top, as v is in FillLineArea,
    // not from the baseline.
    int underlineTop = 0;
    int underlineThickness = 1;
    int strikeTop = 0;
    int strikeThickness = 1;
    bool underline = false;
    bool strikeOut = false;
    int reach = 0; // how far from its pen position a glyph's ink may lie
    std::array<int, 256> lowAdvances{};
    std::unordered_map<char32_t, int> advances;
    std::unordered_map<char32_t, SGlyph> glyphs;

    // The exact comparison works because SetRotation stores literal 0 and 1 for an escapement of
    // 0.
    bool Unturned() const { return sine == 0 && cosine == 1; }
};

namespace {

// Everything that text calls share between threads. The mutex guards all of it, including the
// FreeType library and the contents of the realised fonts.
struct CTextState {
    std::mutex mutex;
    FT_Library library = nullptr;
    bool fontconfigReady = false;
    bool fontconfigFinished = false; // at exit: later resolutions use the fallback face
    // Starts at the largest value so that the first sync sees a change and loads the private
    // fonts.
    std::uint64_t generation = ~std::uint64_t{0};
    std::vector<SPrivateFace> privateFaces;
    std::unordered_map<std::string, SResolution> resolutions;
    std::unordered_map<std::string, std::unique_ptr<CRealisedFont>> realised;
    std::size_t glyphBytes = 0; // the coverage the realised fonts' glyphs hold
    // Declared last: realised fonts hold sizes of these faces and go first.
    std::map<std::pair<std::string, long>, std::unique_ptr<CFace>> faces;
};

// Never destroyed: threads may still draw text while the process exits.
CTextState& TextState() {
    static CTextState* state = new CTextState;
    return *state;
}

// fontconfig keeps memory until it is finished; resolutions after this fall back.
void FinishFontconfig() {
    CTextState& state = TextState();
    // Runs from atexit and takes the lock itself, so that fontconfig is not shut down while
    // another thread is resolving a name.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.fontconfigReady)
        FcFini();
    state.fontconfigReady = false;
    state.fontconfigFinished = true;
}

// Returns the cached face for a file and index or opens it, and null on failure. Failures are not
// cached, so a later call tries the file again.
CFace* OpenFaceLocked(CTextState& state, const std::string& path, long index) {
    auto key = std::make_pair(path, index);
    auto found = state.faces.find(key);
    if (found != state.faces.end())
        return found->second.get();
    if (state.library == nullptr && FT_Init_FreeType(&state.library) != 0) {
        state.library = nullptr;
        return nullptr;
    }
    auto face = std::make_unique<CFace>();
    // The pointer is reset after a failure so that the destructor of CFace has nothing to release.
    if (FT_New_Face(state.library, path.c_str(), index, &face->face) != 0) {
        face->face = nullptr;
        return nullptr;
    }
    // Glyphs are drawn from outlines, so bitmap-only faces are refused. A zero em size is refused
    // too, as the metrics divide by it.
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) {
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    // The map holds pointers, so the address of a CFace stays the same while other faces are
    // added.
    return state.faces.emplace(std::move(key), std::move(face)).first->second.get();
}

int WeightOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. Without a usable weight there, the
    // style flag yields just bold or normal.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWeightClass > 0)
        return os2->usWeightClass;
    return (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? FW_BOLD : FW_NORMAL;
}

// Follows the private font list: when it changed, every face, resolution and realised font is
// dropped (fontconfig cannot forget one font, so private families are resolved from this table).
void SyncPrivateFontsLocked(CTextState& state) {
    const std::uint64_t generation = PrivateFontGeneration();
    if (generation == state.generation)
        return;
    // Order matters: realised fonts release their sizes while the faces still exist, and the
    // resolutions and private entries that point at faces go before the faces do.
    state.realised.clear();
    state.glyphBytes = 0;
    state.resolutions.clear();
    state.privateFaces.clear();
    state.faces.clear();
    state.generation = generation;
    std::vector<std::string> files = GetPrivateFontFiles();
    // Sorting makes the table independent of the order in which fonts were added, which decides
    // ties in ResolvePrivateLocked. Removing duplicates keeps a file from being listed twice.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    for (const std::string& file : files) {
        // Face 0 is opened first to learn how many faces the file holds. The loop then gets index
        // 0 from the cache.
        CFace* first = OpenFaceLocked(state, file, 0);
        const long count = first == nullptr ? 0 : first->face->num_faces;
        for (long index = 0; index < count; ++index) {
            CFace* face = OpenFaceLocked(state, file, index);
            if (face == nullptr || face->face->family_name == nullptr)
                continue;
            state.privateFaces.push_back({face->face->family_name, WeightOf(face->face),
                                          (face->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, face});
        }
    }
}

bool ResolvePrivateLocked(CTextState& state, const std::string& name, int weight, bool italic,
                          SResolution& resolution) {
    if (name.empty())
        return false;
    const std::string lower = LowerAscii(name);
    const SPrivateFace* best = nullptr;
    int bestScore = INT_MAX;
    for (const SPrivateFace& face : state.privateFaces) {
        if (LowerAscii(face.family) != lower)
            continue;
        // A wrong slant costs more than any usual weight difference. For weight 700 italic, a 400
        // italic scores 300 and a 700 upright scores 1000, so the italic wins and is emboldened.
        const int score = std::abs(face.weight - weight) + (face.italic != italic ? 1000 : 0);
        if (score < bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    if (best == nullptr)
        return false;
    resolution.face = best->face;
    // Bold is synthesised when at least semibold is wanted and the best face is lighter than that.
    // A face that is heavier than asked for is used as it is.
    resolution.embolden = weight >= FW_SEMIBOLD && best->weight < FW_SEMIBOLD;
    resolution.oblique = italic && !best->italic;
    resolution.shear = FT_Matrix{0x10000, SyntheticShear, 0, 0x10000};
    return true;
}

bool ResolveSystemLocked(CTextState& state, const std::string& family, int weight, bool italic,
                         SResolution& resolution) {
    // Initialises on first use. The finished flag stops a call during exit from starting
    // fontconfig again, and since readiness lasts until then, the exit handler is registered once.
    if (!state.fontconfigReady && !state.fontconfigFinished && FcInit() == FcTrue) {
        state.fontconfigReady = true;
        std::atexit(FinishFontconfig);
    }
    if (!state.fontconfigReady)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Configuration rules and defaults have to be applied to the pattern before matching.
    // FcFontMatch then returns the closest font, which may belong to another family than the one
    // asked for.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    bool found = false;
    // The file name belongs to the match pattern, so the face is opened before the pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The low 16 bits are the face's number within the file; the higher bits select an
        // instance of a variable font and are dropped.
        resolution.face = OpenFaceLocked(state, reinterpret_cast<const char*>(file), index & 0xFFFF);
        found = resolution.face != nullptr;
    }
    if (found && FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        resolution.embolden = embolden == FcTrue;
    if (found && FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr) {
        // Converts to 16.16 with the range limited first, so an odd matrix cannot overflow: 0.2
        // becomes 13107, which is 0x3333.
        const auto fixed = [](double value) {
            return static_cast<FT_Fixed>(std::lround(std::clamp(value, -4.0, 4.0) * 65536));
        };
        resolution.shear = FT_Matrix{fixed(matrix->xx), fixed(matrix->xy), fixed(matrix->yx), fixed(matrix->yy)};
        // An identity matrix is not treated as oblique, which spares the glyphs a transformation
        // that changes nothing.
        resolution.oblique = resolution.shear.xx != 0x10000 || resolution.shear.xy != 0 || resolution.shear.yx != 0 ||
                             resolution.shear.yy != 0x10000;
    }
    FcPatternDestroy(match);
    return found;
}

SResolution ResolveLocked(CTextState& state, const std::string& name, int weight, bool italic) {
    std::string key = LowerAscii(name) + '\n' + std::to_string(weight) + (italic ? "i" : "r");
    auto found = state.resolutions.find(key);
    if (found != state.resolutions.end())
        return found->second;
    SResolution resolution;
    // Tries private fonts, then fontconfig with the given name, then fontconfig with the fallback
    // family; the fixed file is the last resort. The face can still be null afterwards, and the
    // caller must check it.
    if (!ResolvePrivateLocked(state, name, weight, italic, resolution) &&
        !ResolveSystemLocked(state, name, weight, italic, resolution) &&
        !ResolveSystemLocked(state, FallbackFamily, weight, italic, resolution)) {
        resolution = SResolution{};
        resolution.face = OpenFaceLocked(state, FallbackFile, 0);
    }
    // A full cache is emptied whole. Results are returned by value, so clearing does not affect a
    // resolution already handed out. A failed lookup is stored as well and stays until the cache
    // is cleared.
    if (state.resolutions.size() >= MaxResolutions)
        state.resolutions.clear();
    state.resolutions.emplace(std::move(key), resolution);
    return resolution;
}

// The description with absurd values brought into range.
LOGFONTA Normalised(const LOGFONTA& given) {
    LOGFONTA font = given;
    font.lfHeight = std::clamp<LONG>(given.lfHeight, -MaxFontPixels, MaxFontPixels);
    font.lfWidth = std::clamp<LONG>(given.lfWidth, -MaxFontPixels, MaxFontPixels);
    font.lfWeight = given.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(given.lfWeight, 1000);
    // Brings the turn into 0 to 3599 tenths of a degree: -900 leaves remainder -900 and becomes
    // 2700, so equal turns share one cache entry.
    font.lfEscapement = given.lfEscapement % 3600;
    if (font.lfEscapement < 0)
        font.lfEscapement += 3600;
    // Two qualities are told apart when rendering, so the others are folded into one to avoid
    // duplicate realised fonts.
    font.lfQuality = given.lfQuality == NONANTIALIASED_QUALITY ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
    // The flags become exactly 0 or 1, which the bit packing in CacheKey depends on.
    font.lfItalic = given.lfItalic != 0;
    font.lfUnderline = given.lfUnderline != 0;
    font.lfStrikeOut = given.lfStrikeOut != 0;
    return font;
}

// Builds the key from what realisation uses: the lowercased name, four numbers as raw bytes and
// one byte of flags. The part after the name has a fixed length, so different descriptions cannot
// run together. A field that starts to influence CreateRealised must be added here, or fonts
// differing in it would share an entry.
std::string CacheKey(const LOGFONTA& font) {
    std::string key = LowerAscii(FaceName(font));
    const LONG values[] = {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfWeight};
    key.append(reinterpret_cast<const char*>(values), sizeof(values));
    key.push_back(static_cast<char>(font.lfItalic | (font.lfUnderline << 1) | (font.lfStrikeOut << 2) |
                                    (font.lfQuality == NONANTIALIASED_QUALITY ? 8 : 0)));
    return key;
}

void SetRotation(CRealisedFont& font, LONG escapement) {
    // Quarter turns get exact values, since cos and sin of the rounded angle would leave tiny
    // remainders and Unturned compares exactly. The other angles are converted from tenths of a
    // degree to radians.
    switch (escapement) {
    case 0:
        font.cosine = 1, font.sine = 0;
        break;
    case 900:
        font.cosine = 0, font.sine = 1;
        break;
    case 1800:
        font.cosine = -1, font.sine = 0;
        break;
    case 2700:
        font.cosine = 0, font.sine = -1;
        break;
    default: {
        const double angle = escapement * 3.14159265358979323846 / 1800.0;
        font.cosine = std::cos(angle);
        font.sine = std::sin(angle);
    }
    }
}

std::unique_ptr<CRealisedFont> CreateRealised(const LOGFONTA& font, const SResolution& resolution) {
    FT_Face face = resolution.face->face;
    auto realised = std::make_unique<CRealisedFont>();
    // Each realised font gets a size object of its own, so fonts sharing a face do not overwrite
    // each other's scale. It must be active before FT_Set_Char_Size, which changes the face's
    // active size.
    if (FT_New_Size(face, &realised->size) != 0) {
        realised->size = nullptr;
        return nullptr;
    }
    FT_Activate_Size(realised->size);
    realised->face = face;
    const double unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool haveOs2 = os2 != nullptr && os2->version != 0xFFFF;
    double ascentUnits = face->ascender;
    double descentUnits = -face->descender;
    // The Windows ascent and descent of the OS/2 table are preferred to the face's general ones.
    // If neither pair gives a positive height, 80 and 20 percent of the em stand in.
    if (haveOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = unitsPerEm * 0.8;
        descentUnits = unitsPerEm * 0.2;
    }
    const double cellUnits = ascentUnits + descentUnits;
    double em = 0;
    int cell = 0;
    // A negative height is the em size, a positive one the cell height, and 0 means a cell of 16.
    // With 1000 units per em and a cell of 1250 units, both -16 and 20 give em 16 and cell 20.
    if (font.lfHeight < 0) {
        em = -font.lfHeight;
        cell = static_cast<int>(std::lround(em * cellUnits / unitsPerEm));
    } else {
        cell = font.lfHeight == 0 ? 16 : font.lfHeight;
        em = cell * unitsPerEm / cellUnits;
        // A cell that is high in pixels but low in font units could ask for a huge em, so the em
        // is capped and the cell recomputed to match.
        if (em > MaxFontPixels) {
            em = MaxFontPixels;
            cell = static_cast<int>(std::lround(em * cellUnits / unitsPerEm));
        }
    }
    em = std::max(em, 1.0);
    cell = std::max(cell, 1);
    realised->cell = cell;
    realised->ascent = std::clamp(static_cast<int>(std::lround(cell * ascentUnits / cellUnits)), 0, cell);
    double emX = em;
    if (font.lfWidth != 0) {
        const double averageUnits = haveOs2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : unitsPerEm / 2;
        // Scales horizontally until the average character has the requested width; the em cancels
        // out. With an average of 500 units in an em of 1000, width 8 gives a horizontal em of 16.
        emX = std::clamp(em * std::abs(font.lfWidth) / (em * averageUnits / unitsPerEm), 1.0,
                         static_cast<double>(MaxFontPixels));
    }
    // Sizes are passed in 64ths of a point, and at 72 dpi a point is one pixel.
    if (FT_Set_Char_Size(face, std::lround(emX * 64), std::lround(em * 64), 72, 72) != 0)
        return nullptr;
    realised->mono = font.lfQuality == NONANTIALIASED_QUALITY;
    // The synthetic bold thickens by a 24th of the em in 26.6 units, so an em of 24 gives 64, one
    // full pixel.
    realised->embolden = resolution.embolden ? std::lround(em * 64 / 24) : 0;
    SetRotation(*realised, font.lfEscapement);
    FT_Matrix transform = resolution.oblique ? resolution.shear : FT_Matrix{0x10000, 0, 0, 0x10000};
    FT_Matrix rotation{static_cast<FT_Fixed>(std::lround(realised->cosine * 65536)),
                       static_cast<FT_Fixed>(std::lround(-realised->sine * 65536)),
                       static_cast<FT_Fixed>(std::lround(realised->sine * 65536)),
                       static_cast<FT_Fixed>(std::lround(realised->cosine * 65536))};
    // Leaves rotation times shear in transform, so a glyph is slanted upright first and turned
    // afterwards. FreeType's y axis points up, which is why this matrix turns counterclockwise.
    FT_Matrix_Multiply(&rotation, &transform);
    realised->transform = transform;
    realised->transformed = resolution.oblique || !realised->Unturned();
    // Bars: the underline centred on the face's position, the strike-out's top at its position.
    const double scale = em / unitsPerEm;
    const double thickness = face->underline_thickness > 0 ? face->underline_thickness * scale : em / 14;
    const double position = face->underline_thickness > 0 ? face->underline_position * scale : -em / 10;
    realised->underlineThickness = std::max(1, static_cast<int>(std::lround(thickness)));
    // The face gives the position relative to the baseline, with negative values below it. With
    // ascent 16, position -2 and thickness 2 the bar's top is at 16 + 2 - 1 = 17.
    realised->underlineTop =
        static_cast<int>(std::lround(realised->ascent - position - realised->underlineThickness / 2.0));
    const bool haveStrike = haveOs2 && os2->yStrikeoutSize > 0;
    realised->strikeThickness = haveStrike ? std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)))
                                           : realised->underlineThickness;
    realised->strikeTop =
        realised->ascent - static_cast<int>(std::lround(haveStrike ? os2->yStrikeoutPosition * scale : em * 0.26));
    realised->underline = font.lfUnderline != 0;
    realised->strikeOut = font.lfStrikeOut != 0;
    // Takes the face's largest bounding coordinate, at least one em, scaled by the larger em with
    // half as much again, and adds room for the cell and the emboldening. The estimate must err on
    // the large side, as DrawLineLocked skips glyphs and LineBoundsLocked cuts areas by it.
    const double extent =
        static_cast<double>(std::max({std::abs(face->bbox.xMin), std::abs(face->bbox.xMax), std::abs(face->bbox.yMin),
                                      std::abs(face->bbox.yMax), static_cast<FT_Pos>(face->units_per_EM)}));
    realised->reach = static_cast<int>(std::ceil(extent * std::max(em, emX) / unitsPerEm * 1.5)) + cell +
                      static_cast<int>(realised->embolden / 32) + 2;
    return realised;
}

// The glyph slot holding the character's outline, at the font's size; null when it has none.
FT_GlyphSlot LoadLocked(CRealisedFont& font, char32_t character) {
    // The face is shared, so another font's size may have been active last. Without this the glyph
    // would come out at that font's scale.
    FT_Activate_Size(font.size);
    // A character the face lacks gets index 0, which loads the face's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(font.face, character);
    if (FT_Load_Glyph(font.face, index, LoadFlags) != 0)
        return nullptr;
    // The slot belongs to the face and is overwritten by the next load, so callers take what they
    // need at once.
    return font.face->glyph;
}

const SGlyph& GlyphLocked(CRealisedFont& font, char32_t character) {
    auto found = font.glyphs.find(character);
    if (found != font.glyphs.end())
        return found->second;
    SGlyph glyph;
    FT_GlyphSlot slot = LoadLocked(font, character);
    if (slot != nullptr && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Thickening comes before the transformation, so the slant and the turn act on the already
        // bold outline.
        if (font.embolden != 0)
            FT_Outline_Embolden(&slot->outline, font.embolden);
        if (font.transformed)
            FT_Outline_Transform(&slot->outline, &font.transform);
        if (FT_Render_Glyph(slot, font.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
            for (int row = 0; row < glyph.rows; ++row) {
                // Rows are copied one by one because the pitch may differ from the width.
                const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                BYTE* target = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
                for (int column = 0; column < glyph.width; ++column) {
                    // Monochrome bitmaps hold eight pixels per byte, leftmost in the highest bit:
                    // column 10 is byte 1 shifted right by 5. They are widened to 0 or 255 so that
                    // BlendGlyph needs one path.
                    target[column] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                         ? (((source[column >> 3] >> (7 - (column & 7))) & 1) != 0 ? 255 : 0)
                                         : source[column];
                }
            }
        }
    }
    CTextState& state = TextState();
    // The budget spans all realised fonts, so running over it drops the images of each of them,
    // this font's included. A reference returned earlier dies with that, so a caller must finish
    // with one glyph before asking for the next.
    if (state.glyphBytes + glyph.coverage.size() > MaxGlyphBytes) {
        for (auto& entry : state.realised)
            entry.second->glyphs.clear();
        state.glyphBytes = 0;
    }
    state.glyphBytes += glyph.coverage.size();
    return font.glyphs.emplace(character, std::move(glyph)).first->second;
}

// Writes the pixel into every point of the line's area u0 <= u < u1, v0 <= v < v1 (line
// coordinates: u along the text, v down from the cell's top) whose centre lies inside it.
void FillLineArea(const CRealisedFont& font, CSurface& surface, const std::vector<RECT>& clip, POINT origin,
                  long long u0, long long u1, long long v0, long long v1, Pixel pixel) {
    if (u0 >= u1 || v0 >= v1)
        return;
    const double c = font.cosine;
    const double s = font.sine;
    const double corners[4][2] = {{static_cast<double>(u0), static_cast<double>(v0)},
                                  {static_cast<double>(u1), static_cast<double>(v0)},
                                  {static_cast<double>(u1), static_cast<double>(v1)},
                                  {static_cast<double>(u0), static_cast<double>(v1)}};
    double left = MaxCoordinate, top = MaxCoordinate, right = -MaxCoordinate, bottom = -MaxCoordinate;
    for (const auto& corner : corners) {
        // Turns line coordinates into device ones, with y pointing down. At 900 the cosine is 0
        // and the sine 1, so a point 10 along the text lies 10 above the origin.
        const double x = origin.x + corner[0] * c + corner[1] * s;
        const double y = origin.y - corner[0] * s + corner[1] * c;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const RECT box{ClampToInt(std::floor(left)), ClampToInt(std::floor(top)), ClampToInt(std::ceil(right)),
                   ClampToInt(std::ceil(bottom))};
    for (const RECT& part : clip) {
        const RECT area = Intersect(box, part);
        for (LONG y = area.top; y < area.bottom; ++y) {
            // For an unturned line the box is exactly the wanted area, so whole rows are filled
            // without testing pixels.
            if (font.Unturned()) {
                FillRow(surface, area.left, y, area.right - area.left, pixel);
                continue;
            }
            for (LONG x = area.left; x < area.right; ++x) {
                // Takes the pixel's centre back into line coordinates with the inverse rotation.
                // The half-open test gives a pixel on a shared edge to just one of two adjoining
                // areas.
                const double dx = x + 0.5 - origin.x;
                const double dy = y + 0.5 - origin.y;
                const double u = dx * c - dy * s;
                const double v = dx * s + dy * c;
                if (u >= u0 && u < u1 && v >= v0 && v < v1)
                    WritePixel(surface, x, y, pixel);
            }
        }
    }
}

void BlendGlyph(CSurface& surface, const std::vector<RECT>& clip, const SGlyph& glyph, int x0, int y0, Pixel text) {
    // The far edges are added in 64 bits, as a glyph near the coordinate limit could overflow an
    // int.
    const RECT box{x0, y0, static_cast<LONG>(std::min<long long>(static_cast<long long>(x0) + glyph.width, INT_MAX)),
                   static_cast<LONG>(std::min<long long>(static_cast<long long>(y0) + glyph.rows, INT_MAX))};
    // The clip rectangles must not overlap: a partly covered pixel lying in two of them would be
    // blended twice and come out too strong.
    for (const RECT& part : clip) {
        const RECT area = Intersect(box, part);
        for (LONG y = area.top; y < area.bottom; ++y) {
            const BYTE* coverage = glyph.coverage.data() + static_cast<std::size_t>(y - y0) * glyph.width;
            // A 32-bit surface is addressed row by row for speed; other depths go through
            // ReadPixel and WritePixel.
            Pixel* row = surface.bitsPerPixel == 32 ? reinterpret_cast<Pixel*>(surface.Row(y)) : nullptr;
            for (LONG x = area.left; x < area.right; ++x) {
                const int value = coverage[x - x0];
                // Skipping zero coverage leaves the pixel wholly untouched, whereas Blend would
                // return it with its top byte cleared.
                if (value == 0)
                    continue;
                if (row != nullptr)
                    row[x] = Blend(row[x], text, value);
                else
                    WritePixel(surface, x, y, Blend(ReadPixel(surface, x, y), text, value));
            }
        }
    }
}

RECT BoundsOf(const std::vector<RECT>& rects) {
    // Starts inverted so that the first rectangle sets all four sides. An empty list would stay
    // inverted, and DrawLineLocked returns before that can happen.
    RECT bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const RECT& rect : rects) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    return bounds;
}

} // namespace

LOGFONTA DefaultGuiFontDescription() {
    LOGFONTA font{};
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = DEFAULT_QUALITY;
    // The size of the array includes its terminator, so the copied name ends properly.
    std::memcpy(font.lfFaceName, FallbackFamily, sizeof(FallbackFamily));
    return font;
}

LOGFONTA SystemFontDescription() {
    LOGFONTA font{};
    font.lfHeight = 16;
    font.lfWeight = FW_BOLD;
    std::memcpy(font.lfFaceName, FallbackFamily, sizeof(FallbackFamily));
    return font;
}

// The mutex is not recursive: a thread that holds this lock must not call LockText or
// DrawCaptionTitle again.
std::unique_lock<std::mutex> LockText() { return std::unique_lock<std::mutex>(TextState().mutex); }

CRealisedFont* RealiseLocked(const LOGFONTA& given) {
    CTextState& state = TextState();
    // Must come before the lookup, since a change in the private fonts makes cached entries stale.
    // It also means that pointers from earlier calls can be gone after this line.
    SyncPrivateFontsLocked(state);
    const LOGFONTA font = Normalised(given);
    std::string key = CacheKey(font);
    auto found = state.realised.find(key);
    if (found != state.realised.end())
        return found->second.get();
    const SResolution resolution = ResolveLocked(state, FaceName(font), font.lfWeight, font.lfItalic != 0);
    if (resolution.face == nullptr)
        return nullptr;
    std::unique_ptr<CRealisedFont> realised = CreateRealised(font, resolution);
    if (realised == nullptr)
        return nullptr;
    // The cache is emptied as a whole before the new font is added, and the byte count is reset
    // because the glyph images go with their fonts.
    if (state.realised.size() >= MaxRealisedFonts) {
        state.realised.clear();
        state.glyphBytes = 0;
    }
    return state.realised.emplace(std::move(key), std::move(realised)).first->second.get();
}

int CellHeightLocked(CRealisedFont& font) { return font.cell; }

int AdvanceLocked(CRealisedFont& font, char32_t character) {
    if (character < font.lowAdvances.size() && font.lowAdvances[character] >= 0)
        return font.lowAdvances[character];
    // Characters below 256 are looked up in the array and the rest in the map, which keeps the
    // common case free of hashing.
    if (character >= font.lowAdvances.size()) {
        auto found = font.advances.find(character);
        if (found != font.advances.end())
            return found->second;
    }
    FT_GlyphSlot slot = LoadLocked(font, character);
    // The linear advance is in 16.16 pixels; dividing by 1024 gives 26.6, and adding 32 before
    // dividing by 64 rounds. For 7.6 pixels that is 486 + 32 = 518, giving 8. Emboldening widens
    // the advance by its own strength, and a glyph that fails to load counts as 0.
    const int advance =
        slot == nullptr ? 0 : static_cast<int>((slot->linearHoriAdvance / 1024 + font.embolden + 32) / 64);
    if (character < font.lowAdvances.size()) {
        font.lowAdvances[character] = advance;
    } else {
        if (font.advances.size() >= MaxAdvances)
            font.advances.clear();
        font.advances.emplace(character, advance);
    }
    return advance;
}

SLineBox MeasureLocked(CRealisedFont& font, std::u32string_view characters) {
    SLineBox box;
    box.height = font.cell;
    for (char32_t character : characters)
        box.width += AdvanceLocked(font, character);
    return box;
}

RECT LineBoundsLocked(CRealisedFont& font, POINT origin, long long width) {
    const double corners[4][2] = {{0, 0},
                                  {static_cast<double>(width), 0},
                                  {static_cast<double>(width), static_cast<double>(font.cell)},
                                  {0, static_cast<double>(font.cell)}};
    double left = MaxCoordinate, top = MaxCoordinate, right = -MaxCoordinate, bottom = -MaxCoordinate;
    for (const auto& corner : corners) {
        const double x = origin.x + corner[0] * font.cosine + corner[1] * font.sine;
        const double y = origin.y - corner[0] * font.sine + corner[1] * font.cosine;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // The turned cell is widened by the reach on all sides, because ink may stick out of the cell,
    // as slanted or overhanging letters do. Clipping to the bare cell would cut it off.
    return RECT{ClampToInt(left - font.reach), ClampToInt(top - font.reach), ClampToInt(right + font.reach),
                ClampToInt(bottom + font.reach)};
}

// Paints back to front: background cell, then glyphs with their prefix underlines, then the font's
// bars. The origin is the top left of the line's cell before turning. The underline flags may be
// null or shorter than the text, in which case the remaining characters get none.
void DrawLineLocked(CRealisedFont& font, CSurface& surface, const std::vector<RECT>& clip, POINT origin,
                    std::u32string_view characters, const std::vector<bool>* underlined, const STextPaint& paint) {
    if (clip.empty())
        return;
    const Pixel text = PixelOfColour(paint.text);
    const long long width = MeasureLocked(font, characters).width;
    // The background has to be filled first, since glyph edges are blended with what the surface
    // already holds.
    if (paint.opaque)
        FillLineArea(font, surface, clip, origin, 0, width, 0, font.cell, PixelOfColour(paint.back));
    const RECT bounds = BoundsOf(clip);
    long long pen = 0;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const int advance = AdvanceLocked(font, characters[index]);
        // The pen point lies on the baseline, one ascent down from the cell's top, and is turned
        // with the line. It is computed from the whole pen distance each time, so rounding errors
        // do not add up along the line.
        const int x = ClampToInt(origin.x + pen * font.cosine + font.ascent * font.sine);
        const int y = ClampToInt(origin.y - pen * font.sine + font.ascent * font.cosine);
        // A glyph whose reach misses the clip's bounds is neither rendered nor cached, which keeps
        // long, mostly hidden lines cheap. The pen still moves on, so later characters keep their
        // places.
        const bool near = static_cast<long long>(x) + font.reach >= bounds.left &&
                          static_cast<long long>(x) - font.reach < bounds.right &&
                          static_cast<long long>(y) + font.reach >= bounds.top &&
                          static_cast<long long>(y) - font.reach < bounds.bottom;
        if (near) {
            const SGlyph& glyph = GlyphLocked(font, characters[index]);
            // The image's top is counted upwards from the baseline while y grows downwards, hence
            // the subtraction.
            BlendGlyph(surface, clip, glyph, x + glyph.left, y - glyph.top, text);
        }
        // Prefix underlines span the character's advance, so neighbouring marked characters form
        // an unbroken bar.
        if (underlined != nullptr && index < underlined->size() && (*underlined)[index])
            FillLineArea(font, surface, clip, origin, pen, pen + advance, font.underlineTop,
                         font.underlineTop + font.underlineThickness, text);
        pen += advance;
    }
    if (font.underline)
        FillLineArea(font, surface, clip, origin, 0, width, font.underlineTop,
                     font.underlineTop + font.underlineThickness, text);
    if (font.strikeOut)
        FillLineArea(font, surface, clip, origin, 0, width, font.strikeTop, font.strikeTop + font.strikeThickness,
                     text);
}

void DrawCaptionTitle(CSurface& surface, const RECT& bar, const std::string& title, COLORREF colour) {
    // The title starts a little in from the bar's left end, as a frame's icon gap would have it.
    constexpr int Inset = 4;
    // Drawing is limited to the part of the bar on the surface, but the origin below uses the full
    // bar, so a partly hidden caption does not shift its title.
    const RECT area = Intersect(bar, surface.Bounds());
    if (title.empty() || area.left >= area.right)
        return;
    // Takes the text lock itself, so the caller must not hold it.
    auto lock = LockText();
    CRealisedFont* font = RealiseLocked(DefaultGuiFontDescription());
    if (font == nullptr)
        return;
    // Centres the cell in the bar: a bar 18 high with a cell of 14 puts the text 2 below the bar's
    // top.
    const POINT origin{bar.left + Inset, bar.top + (bar.bottom - bar.top - font->cell) / 2};
    DrawLineLocked(*font, surface, {area}, origin, DecodeText(title), nullptr, STextPaint{colour, 0, false});
}

} // namespace Platform::Internal
