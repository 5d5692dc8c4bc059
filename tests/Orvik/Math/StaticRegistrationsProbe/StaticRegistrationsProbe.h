// A shared module that links the framework's registrations whole, as the plug-in module does:
// it checks its own registry from inside and exports every `registered` flag as a data symbol.
#pragma once

extern "C" {
// The number of registration rows the module holds (foundation and math tables).
int OrvikStaticRegistrationsProbeRowCount();
// The number of rows whose flag is false or whose pair the module's registry cannot create.
int OrvikStaticRegistrationsProbeFailures();
// The address of a row's flag inside the module, or null for an index outside the rows.
const bool* OrvikStaticRegistrationsProbeFlag(int index);
}
