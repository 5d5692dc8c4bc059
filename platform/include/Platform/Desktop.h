// The test-and-host side of the platform stand-in: the in-process filter graph that hosts and
// tests connect the filter in, and the fault injection that reaches failure paths. Product code
// never includes it, and Platform/Win32.h does not.
#pragma once

#include "Platform/Win32.h"

#include "Platform/Desktop/InProcessGraph.h"
#include "Platform/Desktop/Testing.h"
