// The positions the items of a param's list or menu stand for, shared by the drop-down list and the
// menu buttons: item i of n is position i / (n - 1), a position shows the nearest item. A single
// item has no span to divide: it stands for position 0 and shows for every position.
#pragma once

#include "Orvik/Core/FloatToInt.h"

namespace Orvik::DataModel::GUIWidgets {

inline float PositionOfItem(int index, int count) {
    return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
}

inline int ItemOfPosition(float position, int count) {
    return count > 1 ? Core::TruncateToInt(position * static_cast<float>(count - 1) + 0.5f) : 0;
}

} // namespace Orvik::DataModel::GUIWidgets
