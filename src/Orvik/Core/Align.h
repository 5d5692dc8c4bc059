// The alignments of the layout and of text: where something sits across the free room of the
// span it is placed in. Values come from skins and models as plain ints; a value outside the
// known ones places like the first (left or top).
#pragma once

namespace Orvik::Core::Align {

enum EHAlign : int { kLeft = 0, kHCentre = 1, kRight = 2 };

enum EVAlign : int { kTop = 0, kVCentre = 1, kBottom = 2 };

} // namespace Orvik::Core::Align
