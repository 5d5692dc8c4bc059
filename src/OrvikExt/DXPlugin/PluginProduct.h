// What the host binding needs from the product a module serves: its two class ids, the rate at
// which its outputs are published, its description, and the creators of its core and its editor.
// The binding declares it and names no product; the product defines GetPluginProduct() and the
// module links the binding with exactly one product.
#pragma once

#include "Platform/Win32.h"

namespace Orvik::Audio::DSP {
class IFilter;
}
namespace Orvik::Audio::Plugin {
class IPluginGUI;
}
namespace Orvik::DataModel::Objects {
class IConstProductInfo;
}

namespace OrvikExt::DXPlugin {

// One object per module, alive from load to unload; callable from any thread.
class IPluginProduct {
public:
    // The audio filter the host creates, and the property page that holds its editor.
    virtual const CLSID& GetFilterClassId() const = 0;
    virtual const CLSID& GetPropertyPageClassId() const = 0;
    // Output publications per second: the plug-in internals start their default output data
    // synchronisation at this rate.
    virtual double GetOutputRefreshRate() const = 0;
    // The description the plug-in framework uses (the core's own only where it has none).
    virtual const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const = 0;
    // A new DSP core owned by the caller; null when it cannot be allocated.
    virtual Orvik::Audio::DSP::IFilter* CreateCore() const = 0;
    // A new editor owned by the caller, created after the core; null when the product runs without
    // one.
    virtual Orvik::Audio::Plugin::IPluginGUI* CreateEditor() const = 0;
    virtual ~IPluginProduct() = default;
};

// The product of this module; defined by the product, not by the binding.
const IPluginProduct& GetPluginProduct();

} // namespace OrvikExt::DXPlugin
