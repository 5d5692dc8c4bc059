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
// A new property page, which finds the editor through the filter it is given; null when it cannot
// be allocated.
CUnknown* CreatePropertyPageInstance(LPUNKNOWN outer, HRESULT* result);

} // namespace OrvikExt::DXPlugin
