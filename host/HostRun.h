// The host program as a function: parse the command line, load and register the module, stream
// the input through the filter and report. main() calls it; tests and the robustness suite call
// it in-process with their own output streams.
#pragma once

#include "HostOptions.h"

#include <cstdio>

namespace SondrelHost {

// Exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1; // the input, the module or the plug-in failed
inline constexpr int kExitUsage = 2;   // a wrong command line

// The module the host loads when --module is not given.
const char* DefaultModulePath();

// Makes SIGINT and SIGTERM remove the run's temporary files and exit with 128 + the signal.
void InstallSignalHandlers();

// The whole program: an exception that escapes (out of memory) is reported, with the temporary
// files of unfinished outputs removed, and exits with kExitFailure.
int RunHost(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
// The program's command without that catch.
int RunHostCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
int RunHostWithOptions(const SHostOptions& options, std::FILE* out, std::FILE* err);

} // namespace SondrelHost
