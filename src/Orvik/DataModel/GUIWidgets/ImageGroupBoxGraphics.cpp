// The image group box's layout, its drawing part by part from blocks of tiles, its hit test and
// its transparency rules.
#include "Orvik/DataModel/GUIWidgets/ImageGroupBoxGraphics.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/Simple2DRegion.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

namespace Orvik::DataModel::GUIWidgets {

namespace {

using Core::C2DPoint;
using Core::C2DSize;

// Whole tiles reaching at least `least` pixels.
int BlockLength(int tile, int least) { return tile >= least ? tile : tile * ((least + tile - 1) / tile); }

// The rows and columns of the 3 x 3 grid, by part index.
constexpr int kGridLines[6][3] = {
    {CImageGroupBoxGraphics::kTopLeft, CImageGroupBoxGraphics::kTop, CImageGroupBoxGraphics::kTopRight},
    {CImageGroupBoxGraphics::kLeft, CImageGroupBoxGraphics::kCenter, CImageGroupBoxGraphics::kRight},
    {CImageGroupBoxGraphics::kBottomLeft, CImageGroupBoxGraphics::kBottom, CImageGroupBoxGraphics::kBottomRight},
    {CImageGroupBoxGraphics::kTopLeft, CImageGroupBoxGraphics::kLeft, CImageGroupBoxGraphics::kBottomLeft},
    {CImageGroupBoxGraphics::kTop, CImageGroupBoxGraphics::kCenter, CImageGroupBoxGraphics::kBottom},
    {CImageGroupBoxGraphics::kTopRight, CImageGroupBoxGraphics::kRight, CImageGroupBoxGraphics::kBottomRight},
};

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics() {
    // Edges and centre repeat and the corners keep the default mode. The blocks repeat as well,
    // because an area larger than its block is filled with copies of the block.
    for (int part = kTop; part < kPartCount; ++part)
        m_parts[part].SetDisplayMode(Graphics::CImageGraphics::Repeat);
    for (Graphics::CImageGraphics& block : m_tileBlocks)
        block.SetDisplayMode(Graphics::CImageGraphics::Repeat);
}

void CImageGroupBoxGraphics::SetPartAlphaImage(int part, const Graphics::ISharedImage& image,
                                               const Graphics::ISharedBitmap* hitMask) {
    SetPart(part, image, hitMask, true);
}

void CImageGroupBoxGraphics::SetPartImage(int part, const Graphics::ISharedImage& image,
                                          const Graphics::ISharedBitmap* hitMask) {
    SetPart(part, image, hitMask, false);
}

// Stores the picture twice for an edge or the centre: in m_parts, which answers for size, hit
// tests and transparency, and as a block in m_tileBlocks, which only paints. That is why the hit
// mask goes to the part alone.
void CImageGroupBoxGraphics::SetPart(int part, const Graphics::ISharedImage& image,
                                     const Graphics::ISharedBitmap* hitMask, bool alpha) {
    if (part < 0 || part >= kPartCount)
        return;
    const auto put = [alpha](Graphics::CImageGraphics& graphics, const Graphics::ISharedImage& picture,
                             const Graphics::ISharedBitmap* mask) {
        if (alpha)
            graphics.SetAlphaImage(picture, mask);
        else
            graphics.SetImage(picture, mask);
    };
    // The part must have its image before the block is made, since the block is painted by the
    // part itself.
    put(m_parts[part], image, hitMask);
    if (part >= kTop) {
        // The block: the part's own tiling drawn once onto a transparent 32-bit bitmap, which
        // keeps every pixel as the image's element draws it (a blend onto nothing is the image).
        const C2DSize tile = image.GetSize();
        Graphics::CImageGraphics& block = m_tileBlocks[part - kTop];
        // The test for an empty image has to come before BlockLength, which would divide by a zero
        // tile length. An image of at least 128 pixels both ways serves as its own block; one of
        // 200 x 10 still gets a block, of 200 x 130.
        if (tile.width < 1 || tile.height < 1 || (tile.width >= kTileBlock && tile.height >= kTileBlock)) {
            put(block, image, nullptr);
        } else {
            // Whole tiles let copies of the block join without a break in the pattern: a tile 50
            // wide gives 50 * ((128 + 49) / 50) = 150, three tiles.
            const C2DSize blockSize{BlockLength(tile.width, kTileBlock), BlockLength(tile.height, kTileBlock)};
            Graphics::CDIBBitmap bitmap(blockSize, 32);
            bitmap.Clear();
            if (const std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr)); surface) {
                const Graphics::CSimple2DRegion blockArea({{0, 0}, blockSize});
                m_parts[part].Draw(*surface, &blockArea);
            }
            const std::unique_ptr<Graphics::ISharedImage> tiled(bitmap.CreateSharedImage());
            put(block, *tiled, nullptr);
        }
    }
    Invalidate();
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size) {
    // The size is stored first because Layout reads it back through GetSize.
    C2DGraphicsBase::SetSize(size);
    Layout();
}

// Places each part from the natural image sizes and the box. With every corner 10 x 10 and every
// edge 10 thick, a 100 x 60 box puts the top edge at (10, 0) with size 80 x 10, the right edge at
// x 90 and the centre at (10, 10) with size 80 x 40.
void CImageGroupBoxGraphics::Layout() {
    std::array<C2DSize, kPartCount> natural;
    for (int part = 0; part < kPartCount; ++part) {
        m_parts[part].UpdateSize();
        natural[part] = m_parts[part].GetImageSize();
    }
    const auto w = [&](int part) { return natural[part].width; };
    const auto h = [&](int part) { return natural[part].height; };
    // The subtraction runs in 64 bits so that extreme sizes cannot overflow an int. A box 15 wide
    // with two corners of 10 gives -5, which becomes an edge of length 0.
    const auto gap = [](int whole, int a, int b) { return std::max(0, Core::ClampToInt(std::int64_t{whole} - a - b)); };
    // Unlike a length, a position may go negative: a right corner 20 wide in a box 15 wide starts
    // at x -5.
    const auto from = [](int whole, int a) { return Core::ClampToInt(std::int64_t{whole} - a); };
    const C2DSize box = GetSize();
    const int W = box.width;
    const int H = box.height;
    m_positions[kTopLeft] = {0, 0};
    m_positions[kTop] = {w(kTopLeft), 0};
    m_positions[kTopRight] = {from(W, w(kTopRight)), 0};
    m_positions[kLeft] = {0, h(kTopLeft)};
    // The centre starts at the thickness of the left and top edges, not at the corner's size. With
    // edges of 4 and corners of 10 it starts at (4, 4) and overlaps the corners, over which it is
    // painted, being the last index.
    m_positions[kCenter] = {w(kLeft), h(kTop)};
    m_positions[kRight] = {from(W, w(kRight)), h(kTopRight)};
    m_positions[kBottomLeft] = {0, from(H, h(kBottomLeft))};
    m_positions[kBottom] = {w(kBottomLeft), from(H, h(kBottom))};
    m_positions[kBottomRight] = {from(W, w(kBottomRight)), from(H, h(kBottomRight))};
    for (int corner : {kTopLeft, kTopRight, kBottomLeft, kBottomRight})
        m_sizes[corner] = natural[corner];
    m_sizes[kTop] = {gap(W, w(kTopRight), w(kTopLeft)), h(kTop)};
    m_sizes[kLeft] = {w(kLeft), gap(H, h(kBottomLeft), h(kTopLeft))};
    m_sizes[kRight] = {w(kRight), gap(H, h(kBottomRight), h(kTopRight))};
    m_sizes[kBottom] = {gap(W, w(kBottomRight), w(kBottomLeft)), h(kBottom)};
    m_sizes[kCenter] = {gap(W, w(kRight), w(kLeft)), gap(H, h(kBottom), h(kTop))};
}

Graphics::CImageGraphics& CImageGroupBoxGraphics::GetDrawing(int part) {
    return part >= kTop ? m_tileBlocks[part - kTop] : m_parts[part];
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) {
    // Declared outside the if so that the region updateRegion points to lives until the loop ends.
    std::optional<Graphics::CSimple2DRegion> whole;
    if (updateRegion == nullptr)
        updateRegion = &whole.emplace(Core::C2DRectangle({0, 0}, GetSize()));
    for (int part = 0; part < kPartCount; ++part) {
        const C2DPoint position = m_positions[part];
        // Restores the origin at the end of each pass; otherwise the offsets of successive parts
        // would add up.
        const Graphics::CDrawSurfaceStateGuard state(surface);
        surface.OffsetOrigin(position);
        // A copy per part, because the intersection and the offset change the region and the next
        // part needs the full one in box coordinates.
        const std::unique_ptr<Graphics::ISimple2DRegion> clip(updateRegion->CreateCopy());
        clip->Intersect({position, m_sizes[part]});
        if (!clip->IsEmpty()) {
            // Brings the clip into the part's coordinates, to match the shifted origin: a clip
            // over x 90 to 100 for a part at x 90 becomes 0 to 10. Layout does not hand m_sizes to
            // the graphics, so this clip is what keeps a part inside its rectangle.
            clip->Offset({-position.x, -position.y});
            GetDrawing(part).Draw(surface, clip.get());
        }
    }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) {
    for (int part = 0; part < kPartCount; ++part) {
        // Asks the part and not its tile block, which has no hit mask.
        if (GetPartRectangle(part).Contains(point) &&
            m_parts[part].HitTest(Core::SaturatingSubtract(point, m_positions[part])))
            return true;
    }
    return false;
}

bool CImageGroupBoxGraphics::IsEmpty(int part) const {
    const C2DSize size = m_parts[part].GetImageSize();
    return m_parts[part].GetImage() == nullptr || size.width <= 0 || size.height <= 0;
}

bool CImageGroupBoxGraphics::IsTransparent() {
    // An empty part's catalog answers transparent; only the images there are count here.
    for (int part = 0; part < kPartCount; ++part)
        if (!IsEmpty(part) && m_parts[part].IsTransparent())
            return true;
    int filled = 0;
    for (int part = 0; part < kPartCount; ++part)
        filled += IsEmpty(part) ? 0 : 1;
    if (filled == 0)
        return true;
    // A lone centre needs its own case, since the middle row and column would count as mixed in
    // the loop below.
    if (filled == 1 && !IsEmpty(kCenter))
        return false;
    // Three rows, then three columns. If each is uniform, all nine parts are alike, and as some
    // part is filled here, only a complete frame gets past this loop.
    for (const auto& line : kGridLines) {
        const bool first = IsEmpty(line[0]);
        if (IsEmpty(line[1]) != first || IsEmpty(line[2]) != first)
            return true;
    }
    return false;
}

} // namespace Orvik::DataModel::GUIWidgets
