// The renaming of channel marks in the descriptions of a mid/side filter.
#include "Orvik/Audio/DSP/StereoToMidSideInfo.h"

#include <cstring>

namespace Orvik::Audio::DSP {

// Looks for the left mark, falls back to the right one, and builds the result in a separate string
// because the prefix and the tail are still read from the old name.
void RenameStereoToMidSide(Core::CCharString& name, const char* midText, const char* sideText) {
    const char* mark = kLeftMark;
    const char* replacement = midText;
    int position = name.FindText(mark, 0);
    if (position < 0) {
        mark = kRightMark;
        replacement = sideText;
        position = name.FindText(mark, 0);
    }
    if (position < 0)
        return;
    Core::CCharString renamed;
    renamed.AppendChars(name.GetText(), position, false);
    renamed.Append(replacement, false);
    // In "Gain (L)" the mark starts at 5, so the tail starts at 8 and is empty.
    renamed.Append(name.GetText() + position + static_cast<int>(std::strlen(mark)), false);
    name.SetString(renamed, false);
}

} // namespace Orvik::Audio::DSP
