// The command-line host of the analyzer plug-in: loads the plug-in module as a music host does and
// streams a file or a built-in signal through it (see --help).
#include "HostRun.h"

#include "Platform/Desktop.h"

int main(int argc, char** argv) {
    // A host waits for its threads without bound, and its editor's clock moves only when the
    // host runs a frame: the schedule of a run is the same on every machine.
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Host, Platform::Desktop::EClock::Virtual);
    SondrelHost::InstallSignalHandlers();
    return SondrelHost::RunHost(argc, argv, stdout, stderr);
}
