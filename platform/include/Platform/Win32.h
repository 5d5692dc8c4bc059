// The one header through which the system reaches the platform: on Linux it declares the headless
// stand-ins (types, constants, result codes and calls with the platform's names and signatures).
#pragma once

#include "Platform/Win32Types.h"
#include "Platform/Win32Error.h"
#include "Platform/Com.h"
#include "Platform/ComStream.h"
#include "Platform/CodePages.h"
#include "Platform/Registry.h"
#include "Platform/ShellFolders.h"
#include "Platform/ShellExecute.h"
#include "Platform/PropertyPages.h"
#include "Platform/DirectShowTypes.h"
#include "Platform/DirectShowInterfaces.h"
#include "Platform/DirectShowBase.h"
#include "Platform/DirectShowFilters.h"
#include "Platform/DirectShowAllocator.h"
#include "Platform/DirectShowPosition.h"
#include "Platform/DirectShowPersist.h"
#include "Platform/DirectShowServer.h"
#include "Platform/MediaParams.h"
#include "Platform/Mfx.h"
#include "Platform/InProcessGraph.h"
