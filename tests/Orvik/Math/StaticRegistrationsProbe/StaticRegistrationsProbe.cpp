// The registrations probe module (see StaticRegistrationsProbe.h).
#include "StaticRegistrationsProbe.h"

#include "Orvik/Math/MathStaticRegistrations.h"
#include "Orvik/Runtime/StaticRegistration.h"

#include <vector>

namespace {

// Foundation rows come first and math rows after them. This order defines the index that the flag
// function takes.
std::vector<Orvik::Runtime::SStaticRegistration> AllRows() {
    std::vector<Orvik::Runtime::SStaticRegistration> rows;
    for (const auto& row : Orvik::Runtime::GetFoundationStaticRegistrations())
        rows.push_back(row);
    for (const auto& row : Orvik::Math::GetStaticRegistrations())
        rows.push_back(row);
    return rows;
}

} // namespace

extern "C" int OrvikStaticRegistrationsProbeRowCount() { return static_cast<int>(AllRows().size()); }

// A row counts as one failure even when its flag is false and its object cannot be created as
// well.
extern "C" int OrvikStaticRegistrationsProbeFailures() {
    int failures = 0;
    for (const auto& row : AllRows()) {
        void* object = Orvik::Runtime::CreateObject(row.classId, row.interfaceId);
        if (!*row.registered || object == nullptr)
            ++failures;
        // Only a void pointer is at hand, so the row's own release function has to free the
        // object.
        if (object != nullptr)
            row.release(object);
    }
    return failures;
}

// The vector is a local copy, but the returned pointer comes from the row and refers to the flag
// itself, so it stays usable after the vector is gone.
extern "C" const bool* OrvikStaticRegistrationsProbeFlag(int index) {
    const auto rows = AllRows();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(index)].registered
                                                               : nullptr;
}
