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
