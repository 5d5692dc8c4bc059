// The two COM classes the module serves (the filter and its property page), as the table of
// class templates that the class factory walks, and their creation functions.
#pragma once

#include "Platform/Win32.h"

namespace OrvikExt::DXPlugin {

// The table: the filter, then the property page, both named with the filter name; `count` is 2.
const CFactoryTemplate* GetClassTemplates(int& count);

// A new filter around a new analyzer core, without an editor; null when the core or the filter
// cannot be allocated.
CUnknown* CreateFilterInstance(LPUNKNOWN outer, HRESULT* result);
// The property page holds the editor, which this build does not have yet: null with E_NOTIMPL.
CUnknown* CreatePropertyPageInstance(LPUNKNOWN outer, HRESULT* result);

} // namespace OrvikExt::DXPlugin
