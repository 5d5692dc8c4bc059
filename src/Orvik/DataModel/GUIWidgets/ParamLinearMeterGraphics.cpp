// The geometry of the image slider's and the linear meter's picture.
#include "Orvik/DataModel/GUIWidgets/ParamLinearMeterGraphics.h"

#include "Orvik/Core/FloatToInt.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

namespace {

using Wide = std::int64_t;

// A reference coordinate: -1 is the middle pixel of the size (the one before the middle of an even
// size).
int ResolveCentre(int centre, int size) { return centre == -1 ? (size - 1) / 2 : centre; }

// Value x length + 0.5 truncated, the rounding of the thumb's place.
Wide RoundedShare(Wide length, double value) {
    // A length of 79 and a value of 0.5 give 39.5 + 0.5, so 40.
    return Core::SaturatingTruncateToInt(static_cast<double>(length) * value + 0.5);
}

} // namespace

Core::C2DPoint SLinearMeterGeometry::ResolvedTrackCentre() const {
    return {ResolveCentre(trackCentre.x, track.width), ResolveCentre(trackCentre.y, track.height)};
}

Core::C2DPoint SLinearMeterGeometry::ResolvedThumbCentre() const {
    return {ResolveCentre(thumbCentre.x, thumb.width), ResolveCentre(thumbCentre.y, thumb.height)};
}

int SLinearMeterGeometry::GetOverhang() const {
    const Core::C2DPoint centre = ResolvedThumbCentre();
    const Wide length = horizontal ? thumb.width : thumb.height;
    // A thumb without length may still have an explicit centre: 12 with a margin of 4 would
    // otherwise count as 8 pixels of overhang.
    if (length == 0)
        return 0;
    const Wide along = horizontal ? centre.x : centre.y;
    // The centre pixel belongs to neither side, hence the -1. A thumb of 21 with centre 10 and
    // margins of 4 sticks out by 6 at each end, 12 together.
    const Wide after = std::max<Wide>(0, length - 1 - along - marginAfter);
    const Wide before = std::max<Wide>(0, along - marginBefore);
    return Core::ClampToInt(after + before);
}

Core::C2DSize SLinearMeterGeometry::ComputeSize() const {
    const Core::C2DPoint tc = ResolvedTrackCentre();
    const Core::C2DPoint hc = ResolvedThumbCentre();
    // Across the track both pictures are aligned on their centres.
    const auto across = [](Wide trackSize, Wide trackCentre, Wide thumbSize, Wide thumbCentre) {
        // The larger part from the centre on plus the larger part before it. A track of 10 with
        // centre 4 and a thumb of 21 with centre 10 need max(6, 11) + max(4, 10) = 21.
        return Core::ClampToInt(std::max(trackSize - trackCentre, thumbSize - thumbCentre) +
                                std::max(trackCentre, thumbCentre));
    };
    const int overhang = GetOverhang();
    if (horizontal)
        return {Core::ClampToInt(Wide{track.width} + overhang), across(track.height, tc.y, thumb.height, hc.y)};
    return {across(track.width, tc.x, thumb.width, hc.x), Core::ClampToInt(Wide{track.height} + overhang)};
}

Core::C2DPoint SLinearMeterGeometry::GetTrackOrigin() const {
    const Core::C2DPoint tc = ResolvedTrackCentre();
    const Core::C2DPoint hc = ResolvedThumbCentre();
    // The track moves in by what the thumb needs before its first usable pixel: centre 10 and
    // margin 4 give 6. Across, the layer with the smaller centre is shifted until both centres
    // meet.
    if (horizontal)
        return {Core::ClampToInt(std::max<Wide>(0, Wide{hc.x} - marginBefore)),
                Core::ClampToInt(Wide{std::max(tc.y, hc.y)} - tc.y)};
    return {Core::ClampToInt(Wide{std::max(tc.x, hc.x)} - tc.x),
            Core::ClampToInt(std::max<Wide>(0, Wide{hc.y} - marginAfter))};
}

Core::C2DPoint SLinearMeterGeometry::GetThumbPosition() const {
    const Core::C2DPoint tc = ResolvedTrackCentre();
    const Core::C2DPoint hc = ResolvedThumbCentre();
    const Core::C2DPoint origin = GetTrackOrigin();
    // One less than the length, so that the value 1 puts the thumb's centre on the last usable
    // pixel and not one past it.
    const Wide travel = Wide{GetUsableLength()} - 1;
    // A usable length of 80 after a margin of 10, with thumb centre 10 and value 0.5, gives 40 -
    // 10 + 10 + 0 = 40, so the centre lies at 50.
    if (horizontal)
        return {Core::ClampToInt(RoundedShare(travel, value) - hc.x + marginBefore + origin.x),
                Core::ClampToInt(Wide{std::max(tc.y, hc.y)} - hc.y)};
    // Since y grows downwards, the share is taken of 1 - value: value 1 gives 0, the top end.
    return {Core::ClampToInt(Wide{std::max(tc.x, hc.x)} - hc.x),
            Core::ClampToInt(RoundedShare(travel, 1.0 - value) - hc.y + marginAfter + origin.y)};
}

int SLinearMeterGeometry::GetUsableLength() const {
    const Wide length = horizontal ? track.width : track.height;
    // Margins longer than the track make this negative.
    return Core::ClampToInt(length - marginBefore - marginAfter);
}

float SLinearMeterGeometry::GetPositionAt(const Core::C2DPoint& point) const {
    const Wide usable = GetUsableLength();
    // Keeps the divisions below from a zero or negative length.
    if (usable <= 0)
        return 0.0f;
    const Core::C2DPoint origin = GetTrackOrigin();
    if (horizontal)
        return static_cast<float>(static_cast<double>(Wide{point.x} - marginBefore - origin.x) / usable);
    // With a usable length of 80, a margin after of 10 and the track at 0, y 30 gives 1 - 20/80 =
    // 0.75.
    return static_cast<float>(1.0 - static_cast<double>(Wide{point.y} - marginAfter - origin.y) / usable);
}

} // namespace Orvik::DataModel::GUIWidgets
