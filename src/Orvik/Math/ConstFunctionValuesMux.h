// Two lists of curves shown as one: the curves of the first list, then those of the second. The
// stereo adapters publish the curves of their two mono filters this way.
#pragma once

#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/VectorMux.h"
#include "Orvik/Math/Function.h"

namespace Orvik::Math {

// Both lists are borrowed and must outlive the mux; it releases nothing. The caller keeps the
// index below GetCount().
class CConstFunctionValuesMux : public Containers::TConstValueVectorMux<const IFunction&> {
public:
    CConstFunctionValuesMux(const Containers::IConstValueVector<const IFunction&>& first,
                            const Containers::IConstValueVector<const IFunction&>& second)
        : TConstValueVectorMux(first, second) {}

    // Replaces both lists, after their owners may have replaced them.
    void SetVectors(const Containers::IConstValueVector<const IFunction&>& first,
                    const Containers::IConstValueVector<const IFunction&>& second) {
        SetSources(first, second);
    }
};

} // namespace Orvik::Math
