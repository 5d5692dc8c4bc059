// The 3D object that only groups children: the root of every 3D view.
#pragma once

#include "Orvik/GUI/OpenGL/3DObjectBase.h"

namespace Orvik::GUI::OpenGL {

// Draws nothing of its own.
class C3DCompositeObject : public C3DObjectBase {
protected:
    void DrawContent() override {}
};

} // namespace Orvik::GUI::OpenGL
