// The model reader's frame: construction, the two passes and their element row tables (one row per
// element; each handler lives in the file named after its element family), the predefined
// variables, and the id exposure and attribute checks that handlers of several families share.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/Core/CharStringTokenizer.h"
#include "Orvik/Math/ParametrizedFormulaBuilder.h"
#include "Orvik/SkinEngine/AttributeValues.h"

namespace Orvik::SkinEngine {

namespace {

// The pre-parse collects ids; a row per element that refers to objects or builds one.
constexpr TElementHandlerRow<CSkinModelFactory> kPreParseHandlerRows[] = {
    {"PARAM", &CSkinModelFactory::PreParseObject, nullptr},
    {"CURVE", &CSkinModelFactory::PreParseObject, nullptr},
    {"STRING", &CSkinModelFactory::PreParseObject, nullptr},
    {"FORMULA_PARAM", &CSkinModelFactory::PreParseFormulaParam, nullptr},
    {"FORMULA_CURVE", &CSkinModelFactory::PreParseFormulaCurve, nullptr},
    {"FORMULA_SURFACE", &CSkinModelFactory::PreParseFormulaSurface, nullptr},
    {"PARAM_LINK", &CSkinModelFactory::PreParseLink, nullptr},
    {"PARAM_TO_STRING_LINK", &CSkinModelFactory::PreParseLink, nullptr},
    {"CURVE_LINK", &CSkinModelFactory::PreParseLink, nullptr},
    {"STRING_LINK", &CSkinModelFactory::PreParseLink, nullptr},
    {"PARAM_ANIMATED_LINK", &CSkinModelFactory::PreParseLink, nullptr},
    {"PARAM_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink, nullptr},
    {"CURVE_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink, nullptr},
    {"STRING_MULTI_LINK", &CSkinModelFactory::PreParseMultiLink, nullptr},
    {"PARAM_CONNECTION", &CSkinModelFactory::PreParseParamConnection, nullptr},
    {"PARAM_ANIMATOR", &CSkinModelFactory::PreParseParamAnimator, nullptr},
    {"CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::PreParseParamAnimator, nullptr},
    {"CURVE_VALUE_PARAM", &CSkinModelFactory::PreParseCurveValueParam, nullptr},
    {"SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::PreParseSurfaceFromCurveOverTime, nullptr},
    {"SURFACE_VALUE_PARAM", &CSkinModelFactory::PreParseSurfaceValueParam, nullptr},
    {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::PreParseFunctionInvokeAction, nullptr},
    {"PERSISTENT_PARAMS", &CSkinModelFactory::PreParseObjectList, nullptr},
    {"PERSISTENT_OBJECTS", &CSkinModelFactory::PreParseObjectList, nullptr},
    {"EXPOSED_OBJECTS", &CSkinModelFactory::PreParseObjectList, nullptr},
    {"COLLECTION", &CSkinModelFactory::PreParseCollection, &CSkinModelFactory::PreParseCollectionEnd},
    {"FOREACH", &CSkinModelFactory::PreParseForEach, &CSkinModelFactory::PreParseForEachEnd},
};

// The parse builds; each element's row comes with the handler that builds it.
constexpr TElementHandlerRow<CSkinModelFactory> kParseHandlerRows[] = {
    {"MODEL", &CSkinModelFactory::OnModel, &CSkinModelFactory::OnModelEnd},
    {"PARAM", &CSkinModelFactory::OnParam, nullptr},
    {"CURVE", &CSkinModelFactory::OnCurve, nullptr},
    {"STRING", &CSkinModelFactory::OnString, nullptr},
    {"PARAM_CONNECTION", &CSkinModelFactory::OnParamConnection, nullptr},
    {"PARAM_ANIMATOR", &CSkinModelFactory::OnParamAnimator, nullptr},
    {"CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::OnCurveFromParamOverTime, nullptr},
    {"CURVE_VALUE_PARAM", &CSkinModelFactory::OnCurveValueParam, nullptr},
    {"SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::OnSurfaceFromCurveOverTime, nullptr},
    {"SURFACE_VALUE_PARAM", &CSkinModelFactory::OnSurfaceValueParam, nullptr},
    {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::OnFunctionInvokeAction, nullptr},
    {"FORMULA_PARAM", &CSkinModelFactory::OnFormulaParam, nullptr},
    {"FORMULA_CURVE", &CSkinModelFactory::OnFormulaCurve, nullptr},
    {"FORMULA_SURFACE", &CSkinModelFactory::OnFormulaSurface, nullptr},
    {"PARAM_LINK", &CSkinModelFactory::OnParamLink, nullptr},
    {"PARAM_TO_STRING_LINK", &CSkinModelFactory::OnParamToStringLink, nullptr},
    {"CURVE_LINK", &CSkinModelFactory::OnCurveLink, nullptr},
    {"STRING_LINK", &CSkinModelFactory::OnStringLink, nullptr},
    {"PARAM_ANIMATED_LINK", &CSkinModelFactory::OnParamAnimatedLink, nullptr},
    {"PARAM_MULTI_LINK", &CSkinModelFactory::OnParamMultiLink, nullptr},
    {"CURVE_MULTI_LINK", &CSkinModelFactory::OnCurveMultiLink, nullptr},
    {"STRING_MULTI_LINK", &CSkinModelFactory::OnStringMultiLink, nullptr},
    {"PERSISTENT_PARAMS", &CSkinModelFactory::OnPersistentObjects, nullptr},
    {"PERSISTENT_OBJECTS", &CSkinModelFactory::OnPersistentObjects, nullptr},
    {"EXPOSED_OBJECTS", &CSkinModelFactory::OnExposedObjects, nullptr},
    {"COLLECTION", &CSkinModelFactory::OnCollection, &CSkinModelFactory::OnCollectionEnd},
    {"FOREACH", &CSkinModelFactory::OnForEach, &CSkinModelFactory::OnForEachEnd},
};

// The null test has to come first, since text[0] must not be read through a null pointer. The id
// list helpers use this to treat a missing text and an empty one alike.
bool IsEmptyText(const char* text) { return text == nullptr || text[0] == '\0'; }

} // namespace

// The object and exposure pointers start as null and are filled by SetParentModel, which falls
// back to m_model, so at least one of model and parentModel must be non-null. The parser is used
// at once and must be non-null too, while the log may be null.
CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* parentModel)
    : m_log(log), m_parser(parser), m_model(model), m_objects(nullptr), m_exposure(nullptr) {
    SetParentModel(parentModel);
    RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory() { Reset(); }

// Selects whose objects and exposure this reader works with: the parent's when there is one, else
// those of its own model. Readers given the same parent therefore record names into one exposure
// and see each other's names. Both pointers are cached here, so a change of parent has to go
// through this method and belongs before a pass, not between its steps.
void CSkinModelFactory::SetParentModel(ISkinModel* parentModel) {
    m_parentModel = parentModel;
    ISkinModel* source = parentModel != nullptr ? parentModel : m_model;
    m_objects = source->GetObjects();
    m_exposure = source->GetExposure();
}

// Clearing comes first because the two passes bind the same element names to different methods:
// "PARAM" goes to PreParseObject in the first pass and to OnParam in the second. The preprocessor
// handlers are registered again after the clearing, and each pass then adds its own rows.
void CSkinModelFactory::SetUpPass() {
    m_parser->ClearElementHandlers();
    m_parser->RegisterPreprocessorHandlers();
    m_parser->SetRootElementName("MODEL");
}

// Runs the first pass, which records the referred names so that the second can tell which objects
// to build. It can be called on its own ahead of Parse, which then skips its own pre-parse but
// takes the branch that exposes everything.
bool CSkinModelFactory::PreParse(const char* file) {
    SetUpPass();
    LogMessage(Core::IMessageLog::kInformation, "Pre-Parsing the model...");
    RegisterPreParseHandlers();
    PushPredefinedVariables();
    // A failure is stored as well, so a later Parse repeats the pre-parse instead of relying on
    // half a pass. Names recorded before the failure remain in the exposure.
    m_preParsed = m_parser->Parse(file);
    return m_preParsed;
}

// Reads the file twice when no pre-parse has succeeded yet, else once. Returns false as soon as a
// pass fails; a failed pre-parse ends the call before the building handlers are registered.
bool CSkinModelFactory::Parse(const char* file) {
    constexpr const char* kFatalText = "Fatal error: model parsing failed";
    if (m_preParsed) {
        // The pattern "*" matches every name, so from here on GetParamExposure gives 31 for any id
        // and no object is left out for want of a reference. With a parent model this also affects
        // the other users of the parent's exposure. Parse leaves m_preParsed set, so a second
        // Parse without a Reset in between comes through here too.
        m_exposure->Expose("*");
    } else if (!PreParse(file)) {
        LogMessage(Core::IMessageLog::kError, kFatalText);
        return false;
    }
    LogMessage(Core::IMessageLog::kInformation, "Parsing the model...");
    // The parser still holds the rows of the pre-parse at this point, so they are replaced before
    // the file is read again. The predefined variables are set again as well, so both passes start
    // from the same values.
    SetUpPass();
    RegisterParseHandlers();
    PushPredefinedVariables();
    // Nothing is rolled back here on failure: this method neither removes objects built so far nor
    // drops queued commands. Reset does the latter.
    if (!m_parser->Parse(file)) {
        LogMessage(Core::IMessageLog::kError, kFatalText);
        return false;
    }
    return true;
}

// The rows hold member pointers and are bound to this reader, so the parser must not run them once
// the reader is gone.
void CSkinModelFactory::RegisterPreParseHandlers() { m_parser->RegisterElementRows(this, kPreParseHandlerRows); }

void CSkinModelFactory::RegisterParseHandlers() { m_parser->RegisterElementRows(this, kParseHandlerRows); }

// Names and values come from two separate iterators that advance in step, so the pairing relies on
// both visiting the variables in the same order. The loop ends with the shorter of the two.
void CSkinModelFactory::PushPredefinedVariables() {
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_predefinedVariables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_predefinedVariables.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        m_parser->SetVariable(names->GetCurrent(), values->GetCurrent());
}

// Joins ids with ";" only between entries: an empty list plus "a" gives "a", and adding "b;c"
// gives "a;b;c". Empty input returns early, so no stray separator is left behind. Duplicates are
// kept.
void CSkinModelFactory::AppendIdList(Core::CCharString& list, const char* ids) {
    if (IsEmptyText(ids))
        return;
    if (list.GetLength() > 0)
        list.Append(";", false);
    list.Append(ids, false);
}

void CSkinModelFactory::AddPersistentId(const char* id) { AppendIdList(m_persistentIds, id); }

// Records each token as a name of its own, so a token with '*' becomes a pattern while its
// neighbours stay exact names. The tokenizer works on a pointer to the local copy, which therefore
// has to outlive it.
void CSkinModelFactory::ExposeIdList(const char* ids) {
    if (IsEmptyText(ids))
        return;
    const Core::CCharString list(ids);
    Core::CCharStringTokenizer tokens(&list);
    for (tokens.First(); !tokens.IsAtEnd(); tokens.Next())
        m_exposure->Expose(tokens.GetToken().GetText());
}

// Empties the three queues without executing what is in them.
void CSkinModelFactory::DeleteCommands() {
    m_preLinkCommands.clear();
    m_countCommands.clear();
    m_connectCommands.clear();
}

// Prepares the reader for another file. The exposure and the model's objects are left alone, so
// the next Parse runs a fresh pre-parse whose names add to those already recorded.
void CSkinModelFactory::Reset() {
    m_persistentIds.Clear(true);
    m_exposedIds.Clear(true);
    m_preParsed = false;
    // A read that stopped inside a collection element leaves it pending; the next read must not
    // hand a body to it, which the model may have destroyed by then.
    m_pendingCollection = nullptr;
    m_pendingForEach = nullptr;
    DeleteCommands();
}

// The queue keeps the pointer until DeleteCommands, so the command must not live on the caller's
// stack. Commands stay in the order they were added. Pre-link and connect commands return a bool
// and can report failure; count commands have no such result.
void CSkinModelFactory::AddPreLinkCommand(Core::TIReturnCommand<bool>* command) {
    m_preLinkCommands.emplace_back(command);
}
void CSkinModelFactory::AddCountCommand(Core::ICommand* command) { m_countCommands.emplace_back(command); }
void CSkinModelFactory::AddConnectCommand(Core::TIReturnCommand<bool>* command) {
    m_connectCommands.emplace_back(command);
}

// The log is optional, and testing it here spares the callers the check.
void CSkinModelFactory::LogMessage(int type, const char* text) {
    if (m_log != nullptr)
        m_log->LogMessage(type, text, 0);
}

// ---- What the pre-parse handlers of every element family share

void CSkinModelFactory::Expose(const Attributes& attributes, const char* name) {
    // A missing attribute is skipped because Expose would turn null into the empty name. The value
    // is recorded whole, unlike in ExposeIdList, so "a;b" would count as one name.
    if (const char* value = attributes.GetAttribute(name); value != nullptr)
        m_exposure->Expose(value);
}

void CSkinModelFactory::ExposeBoth(const Core::CCharString& first, const Core::CCharString& second) {
    m_exposure->Expose(first.GetText());
    m_exposure->Expose(second.GetText());
}

// ---- Attribute checks of links and connections

namespace {

// Links and connections share one check and differ only in these texts. The order of the attribute
// names matters, as it has to agree with the order of the two output strings.
constexpr SRequiredAttributePair kLinkEndAttributes = {"link", "from", "to"};
constexpr SRequiredAttributePair kConnectionEndAttributes = {"connection", "id1", "id2"};

} // namespace

bool CSkinModelFactory::CheckLinkAttributes(const Attributes& attributes, Core::CCharString& from,
                                            Core::CCharString& to) {
    // The log is handed over directly rather than through LogMessage, so the helper receives null
    // when the reader has no log.
    return ReadRequiredAttributePair(attributes, m_log, m_parser->GetCurrentFile(), kLinkEndAttributes, from, to);
}

bool CSkinModelFactory::CheckConnectionAttributes(const Attributes& attributes, Core::CCharString& id1,
                                                  Core::CCharString& id2) {
    return ReadRequiredAttributePair(attributes, m_log, m_parser->GetCurrentFile(), kConnectionEndAttributes, id1, id2);
}

} // namespace Orvik::SkinEngine
