// FORMULA_PARAM, FORMULA_CURVE, FORMULA_SURFACE: read-only objects whose value is a formula. Both
// passes compile it; the parse queues the binding of each of its identifiers to the param, curve or
// surface of that id for the link phase.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Orvik/Math/ParametrizedFormulaBuilder.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::CFormulaCaptureCurve;
using DataModel::Objects::CFormulaCaptureParam;
using DataModel::Objects::CFormulaCaptureSurface;

// The fallback replaces only an absent attribute; an empty name is passed on to the formula
// compiler unchanged.
const char* FormulaVariableName(const Containers::IConstNamedAttributes& attributes, const char* name,
                                const char* fallback) {
    const char* value = attributes.GetAttribute(name);
    return value != nullptr ? value : fallback;
}

// The messages of one formula element.
struct SFormulaElementTexts {
    // Logged for a missing id as well as for an empty one.
    const char* emptyId;
    // Also logged when the element has no formula attribute, since the compile functions return
    // null for that too.
    const char* invalidFormula;
};

// Queues one binding per distinct name that `names` (owned) yields.
template <class Object, class Source>
void QueueFormulaBindings(CSkinModelFactory& factory, Object& object,
                          Containers::IConstValueIterator<const char*>* names,
                          void (Object::*connect)(const char*, Source&)) {
    // Takes the iterator over at once, so it is freed on every path; a null iterator queues
    // nothing.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
    if (owned == nullptr)
        return;
    // The dictionary is not searched here but when the command runs, so a formula may use ids that
    // are defined after it.
    for (owned->First(); !owned->IsDone(); owned->Next())
        factory.AddConnectCommand(new TConnectByRefWithIdCommand<Object, Source>(
            factory.GetObjectsDictionary(), &object, connect, owned->GetCurrent()));
}

// The steps every formula element shares; `readInfos` fills the object's descriptions and `add`
// hands the object to the model.
template <class Object, class F, class ReadInfos, class Add>
bool BuildFormulaElementObject(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                               const SFormulaElementTexts& texts, Math::TIParametrizedFunction<F>* compiled,
                               unsigned (ISkinModelExposure::*exposureQuery)(const char*) const, ReadInfos readInfos,
                               Add add) {
    // Owned from the first line, so each early return below frees the compiled formula.
    std::unique_ptr<Math::TIParametrizedFunction<F>> formula(compiled);
    Core::IMessageLog* log = factory.GetMessageLog();
    const char* id = attributes.GetAttribute("id");
    // Tested before the formula, so an element with neither a usable id nor a valid formula
    // reports only the id.
    if (id == nullptr || id[0] == '\0') {
        if (log != nullptr)
            log->LogMessage(Core::IMessageLog::kError, texts.emptyId, 0);
        return false;
    }
    if (formula == nullptr) {
        if (log != nullptr)
            log->LogMessage(Core::IMessageLog::kError, texts.invalidFormula, 0);
        return false;
    }
    // The query is passed in because params, curves and surfaces each have their own exposure
    // call.
    const unsigned flags = (factory.GetExposure()->*exposureQuery)(id);
    // Nothing refers to the id, so no object is built and the element still succeeds.
    if (flags == 0)
        return true;
    Math::TIParametrizedFunction<F>* names = formula.get(); // the object owns it from here on
    auto* object = new Object(formula.release());
    // The descriptions are filled before the model receives the object. A failure here does not
    // stop the build; it is kept and becomes the result at the end.
    const bool infosRead = readInfos(*object);
    // When the model refuses the object, nothing is queued, so no connect command is left holding
    // a pointer to it.
    if (!add(id, object, flags))
        return false;
    factory.ApplyPersistenceAttributes(id, attributes);
    // Names used as plain values are bound to params, those used as functions of one argument to
    // curves, and those used with two arguments to surfaces. The names come from the formula,
    // which now lives inside the object, so this must happen while the object exists.
    QueueFormulaBindings(factory, *object, names->CreateParametersIterator(), &Object::ConnectParam);
    QueueFormulaBindings(factory, *object, names->CreateFunctionParametersIterator(), &Object::ConnectCurve);
    QueueFormulaBindings(factory, *object, names->CreateBinaryFunctionParametersIterator(), &Object::ConnectSurface);
    // False here still leaves a registered object with its bindings queued; only a description
    // could not be read completely.
    return infosRead;
}

// The variables a formula of each kind is a function of in the pre-parse.
enum EFormulaVariables { kFormulaConstant = 0, kFormulaOneVariable = 1, kFormulaTwoVariables = 2 };

// The pre-parse counterpart of QueueFormulaBindings: it walks the same names but records them at
// once, so that the parse builds the objects the bindings will look for.
void ExposeFormulaNames(ISkinModelExposure& exposure, Containers::IConstValueIterator<const char*>* names) {
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
    if (owned == nullptr)
        return;
    for (owned->First(); !owned->IsDone(); owned->Next())
        exposure.Expose(owned->GetCurrent());
}

// Exposes every parameter name of a compiled formula; false when it did not compile.
template <class F>
bool ExposeFormulaIdentifiers(ISkinModelExposure& exposure, Math::TIParametrizedFunction<F>* compiled) {
    // Compiled only to learn its names and freed on return; the parse compiles the formula again
    // for the object it builds.
    std::unique_ptr<Math::TIParametrizedFunction<F>> formula(compiled);
    if (formula == nullptr)
        return false;
    // All three kinds go into the same exposure as bare ids, since the pre-parse does not need to
    // know what type of object each one is.
    ExposeFormulaNames(exposure, formula->CreateParametersIterator());
    ExposeFormulaNames(exposure, formula->CreateFunctionParametersIterator());
    ExposeFormulaNames(exposure, formula->CreateBinaryFunctionParametersIterator());
    return true;
}

} // namespace

// Exposes the formula's identifiers even if nothing has referred to the element so far, because a
// later element may still do so and the pre-parse does not come back.
bool CSkinModelFactory::PreParseFormula(const Attributes& attributes, int variables) {
    // An element without an id passes here without compiling; the parse logs the error and fails
    // on it.
    if (const char* id = attributes.GetAttribute("id"); id == nullptr || id[0] == '\0')
        return true;
    bool compiled = false;
    switch (variables) {
    case kFormulaConstant:
        compiled = ExposeFormulaIdentifiers(*m_exposure, CompileFormulaConstant(attributes));
        break;
    case kFormulaOneVariable:
        compiled = ExposeFormulaIdentifiers(*m_exposure, CompileFormulaFunction(attributes));
        break;
    default:
        compiled = ExposeFormulaIdentifiers(*m_exposure, CompileFormulaBinaryFunction(attributes));
        break;
    }
    // The element's own id is considered for exposure only after a successful compile; an invalid
    // formula makes the handler return false.
    return compiled && PreParseObject(attributes);
}

bool CSkinModelFactory::PreParseFormulaParam(const Attributes& attributes) {
    return PreParseFormula(attributes, kFormulaConstant);
}
bool CSkinModelFactory::PreParseFormulaCurve(const Attributes& attributes) {
    return PreParseFormula(attributes, kFormulaOneVariable);
}
bool CSkinModelFactory::PreParseFormulaSurface(const Attributes& attributes) {
    return PreParseFormula(attributes, kFormulaTwoVariables);
}

// No variable is declared, so an x in this formula is an identifier to bind like any other.
Math::TIParametrizedFunction<Math::IConstant>* CSkinModelFactory::CompileFormulaConstant(const Attributes& attributes) {
    const char* formula = attributes.GetAttribute("formula");
    return formula != nullptr ? Math::CreateParametrizedConstantFromFormula(formula) : nullptr;
}

Math::TIParametrizedFunction<Math::IFunction>* CSkinModelFactory::CompileFormulaFunction(const Attributes& attributes) {
    const char* formula = attributes.GetAttribute("formula");
    if (formula == nullptr)
        return nullptr;
    // The chosen variable is the argument of the curve and the remaining identifiers are names to
    // bind. With variable set to t, the formula a*t has t as its argument and a as a param looked
    // up by id.
    return Math::CreateParametrizedFunctionFromFormula(formula, FormulaVariableName(attributes, "variable", "x"));
}

Math::TIParametrizedFunction<Math::IBinaryFunction>*
CSkinModelFactory::CompileFormulaBinaryFunction(const Attributes& attributes) {
    const char* formula = attributes.GetAttribute("formula");
    if (formula == nullptr)
        return nullptr;
    // The two names default separately: with only x_variable set to u, the surface is a function
    // of u and y.
    return Math::CreateParametrizedBinaryFunctionFromFormula(formula,
                                                             FormulaVariableName(attributes, "x_variable", "x"),
                                                             FormulaVariableName(attributes, "y_variable", "y"));
}

bool CSkinModelFactory::OnFormulaParam(const Attributes& attributes) {
    constexpr SFormulaElementTexts kTexts{"Cannot create param, id field is empty.",
                                          "Cannot create param, invalid formula."};
    // The formula is compiled while the arguments are evaluated, thus before the id and the
    // exposure are checked; the builder then takes ownership of the result.
    return BuildFormulaElementObject<CFormulaCaptureParam>(
        *this, attributes, kTexts, CompileFormulaConstant(attributes), &ISkinModelExposure::GetParamExposure,
        [&](CFormulaCaptureParam& object) {
            // Without a prefix the description comes from the plain attribute names, while curves
            // and surfaces use one prefix per axis.
            return ReadParamInfoAttributes(object.GetWritableInfo(), attributes, nullptr);
        },
        [&](const char* id, CFormulaCaptureParam* object, unsigned flags) {
            // Added as a const wrapper, since the value comes from the formula and cannot be
            // written.
            return m_model->AddConstParamWrapper(id, object, flags, ISkinModel::kOwned);
        });
}

bool CSkinModelFactory::OnFormulaCurve(const Attributes& attributes) {
    constexpr SFormulaElementTexts kTexts{"Cannot create curve, id field is empty.",
                                          "Cannot create curve, invalid formula."};
    return BuildFormulaElementObject<CFormulaCaptureCurve>(
        *this, attributes, kTexts, CompileFormulaFunction(attributes), &ISkinModelExposure::GetCurveExposure,
        [&](CFormulaCaptureCurve& object) {
            // Each axis is read into its own variable before the two are combined; calling both
            // inside one && would skip the y description whenever x failed.
            const bool xRead = ReadParamInfoAttributes(object.GetWritableInfo().GetXInfo(), attributes, "x_");
            const bool yRead = ReadParamInfoAttributes(object.GetWritableInfo().GetYInfo(), attributes, "y_");
            return xRead && yRead;
        },
        [&](const char* id, CFormulaCaptureCurve* object, unsigned flags) {
            return m_model->AddConstCurveWrapper(id, object, flags, ISkinModel::kOwned);
        });
}

bool CSkinModelFactory::OnFormulaSurface(const Attributes& attributes) {
    constexpr SFormulaElementTexts kTexts{"Cannot create surface, id field is empty.",
                                          "Cannot create surface, invalid formula."};
    return BuildFormulaElementObject<CFormulaCaptureSurface>(
        *this, attributes, kTexts, CompileFormulaBinaryFunction(attributes), &ISkinModelExposure::GetSurfaceExposure,
        [&](CFormulaCaptureSurface& object) {
            // As for curves, all three axes are read before the results are combined, so one
            // failure does not leave the later axes without their descriptions.
            const bool xRead = ReadParamInfoAttributes(object.GetWritableInfo().GetXInfo(), attributes, "x_");
            const bool yRead = ReadParamInfoAttributes(object.GetWritableInfo().GetYInfo(), attributes, "y_");
            const bool zRead = ReadParamInfoAttributes(object.GetWritableInfo().GetZInfo(), attributes, "z_");
            return xRead && yRead && zRead;
        },
        [&](const char* id, CFormulaCaptureSurface* object, unsigned flags) {
            return m_model->AddConstSurfaceWrapper(id, object, flags, ISkinModel::kOwned);
        });
}

} // namespace Orvik::SkinEngine
