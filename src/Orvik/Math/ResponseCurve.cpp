// The response-curve pairs and the skin attribute that names them.
#include "Orvik/Math/ResponseCurve.h"

#include "Orvik/Math/LibraryFunction.h"

#include <cstring>
#include <iterator>

namespace Orvik::Math {

namespace {

// Turns an integer code into a curve with its inverse, and the text of a skin attribute into such
// a code. Parsing searches a name table for the code, and the curve lookup uses a code as an index
// into the pair table, so both tables must keep the same numbering. The pair table holds getter
// functions rather than objects; a lookup calls the two getters of its pair and hands out the
// addresses of what they return.
struct SResponseCurvePair {
    const IFunction& (*curve)();
    const IFunction& (*inverse)();
};

// Indexed by code. 3 and 9 have no curve of their own and are linear.
constexpr SResponseCurvePair kResponseCurvePairs[] = {
    {GetNormLog3Function, GetNormExp3Function}, {GetNormLog2Function, GetNormExp2Function},
    {GetNormLog1Function, GetNormExp1Function}, {GetIdentityFunction, GetIdentityFunction},
    {GetSquareRootFunction, GetSquareFunction}, {GetNormLogFunction, GetNormExpFunction},
    {GetIdentityFunction, GetIdentityFunction}, {GetNormExpFunction, GetNormLogFunction},
    {GetSquareFunction, GetSquareRootFunction}, {GetIdentityFunction, GetIdentityFunction},
    {GetNormExp1Function, GetNormLog1Function}, {GetNormExp2Function, GetNormLog2Function},
    {GetNormExp3Function, GetNormLog3Function},
};
constexpr int kResponseCurveCount = static_cast<int>(std::size(kResponseCurvePairs));

struct SResponseCurveName {
    const char* text;
    int code;
};

// Codes 3, 6 and 9 have no name because their pairs are the identity; a text such as "linear"
// matches nothing and still ends at code 6.
constexpr SResponseCurveName kResponseCurveNames[] = {
    {"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
    {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12},
};

} // namespace

void GetResponseCurveFunctions(int code, const IFunction*& curve, const IFunction*& inverse) {
    // The code is signed, so both bounds are needed before indexing: -1 and 13 both take entry 6.
    const SResponseCurvePair& pair =
        code >= 0 && code < kResponseCurveCount ? kResponseCurvePairs[code] : kResponseCurvePairs[kLinearResponseCurve];
    curve = &pair.curve();
    inverse = &pair.inverse();
}

int ParseResponseCurveAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) {
    const char* text = attributes.GetAttribute(name);
    if (text == nullptr)
        return kLinearResponseCurve;
    for (const SResponseCurveName& entry : kResponseCurveNames)
        if (std::strcmp(text, entry.text) == 0)
            return entry.code;
    return kLinearResponseCurve;
}

} // namespace Orvik::Math
