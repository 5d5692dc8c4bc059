// A core's promise about its output curves that lets the plug-in publish them without copying.
#pragma once

#include <cstdint>

namespace Orvik::Audio::DSP {

// Implemented by a core (beside IFilter) whose output curves the plug-in may publish by trading
// tables with its holders' copies (Core::TIExchange) rather than copying into them.
class IExchangeableOutputCurves {
public:
    // True when the core keeps this promise: every output curve it marks dirty has been rewritten
    // whole since the last publication, no output curve is read by the core or by another output
    // curve except through the combinations the plug-in borrows, and a curve handed back holding
    // an earlier table of its layout is rewritten before it is marked dirty again.
    virtual bool MayExchangeOutputCurves() const = 0;
    // A count that changes whenever an output curve or its dirty flag becomes another object, or a
    // combination among them is bound to other members or gets another (or a changed) combine
    // function; 0 for a core that does not count. While it stays, the plug-in keeps the flags it
    // found and how it published each combination instead of looking into them again.
    virtual std::uint64_t GetOutputCurvesBindingCount() const = 0;
    virtual ~IExchangeableOutputCurves() = default;
};

} // namespace Orvik::Audio::DSP
