// The isolation and custom widgets' window creation.
#include "Orvik/GUI/ContainerWidgets.h"

namespace Orvik::GUI {

bool CIsolationWidget::Create(IWidget& parent) { return CreateChildWindow(parent.GetHandle(), false, false, 0); }

bool CCustomWidget::Create(IWidget& parent) { return CreateChildWindow(parent.GetHandle(), true, false, 0); }

} // namespace Orvik::GUI
