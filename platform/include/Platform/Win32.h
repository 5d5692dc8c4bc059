// The one header through which the system reaches the platform: on Linux it declares the headless
// stand-ins (types, constants, result codes and calls with the platform's names and signatures).
#pragma once

#include "Platform/Win32Sync.h"
#include "Platform/Win32Types.h"
