// The command-line host of the analyzer plug-in: loads the plug-in module as a music host does and
// streams a file or a built-in signal through it (see --help).
#include "HostRun.h"

int main(int argc, char** argv) {
    SondrelHost::InstallSignalHandlers();
    return SondrelHost::RunHost(argc, argv, stdout, stderr);
}
