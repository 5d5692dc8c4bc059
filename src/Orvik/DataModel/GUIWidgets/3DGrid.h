// The 3D grid: three families of grid lines, one per axis, laid in the three planes through the
// origin of a 3D view's axes, each axis described by a viewer configuration bound to a param
// description, so the grid follows the positions, zoom and offset of what it frames.
#pragma once

#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/GUI/OpenGL/3DObjectBase.h"

#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

// The descriptions must outlive the grid, or be replaced through the configurations before they
// go. A change of any configuration raises the changed event while the grid is visible.
class C3DGrid : public GUI::OpenGL::C3DObjectBase, public virtual GUI::OpenGL::I3DObject {
public:
    // The lines of an axis without a positions count.
    static constexpr int kContinuousLines = 11;
    // The most lines of one family, however fine an axis is divided.
    static constexpr int kMostLinesPerFamily = 4096;

    C3DGrid(Objects::IConstParamInfo& xDescription, Objects::IConstParamInfo& yDescription,
            Objects::IConstParamInfo& zDescription);
    ~C3DGrid() override;

    Controls::CParamViewerConfig& GetXConfig() { return m_xConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return m_yConfig; }
    Controls::CParamViewerConfig& GetZConfig() { return m_zConfig; }

    std::uint8_t GetRed() const { return m_colour[0]; }
    std::uint8_t GetGreen() const { return m_colour[1]; }
    std::uint8_t GetBlue() const { return m_colour[2]; }

protected:
    // Lines across each axis every 1 / (visible positions - 1), walking outward from its default
    // position and kept within a quarter step of its range; nothing at all when an axis has a
    // single position or none.
    void DrawContent() override;

private:
    Controls::CParamViewerConfig m_xConfig;
    Controls::CParamViewerConfig m_yConfig;
    Controls::CParamViewerConfig m_zConfig;
    std::uint8_t m_colour[3] = {225, 225, 225};
};

} // namespace Orvik::DataModel::GUIWidgets
