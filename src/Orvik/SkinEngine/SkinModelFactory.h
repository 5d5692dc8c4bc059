// The reader of the model language: the MODEL part of a skin and the separate model files. It reads
// a source in two passes over the skin parser's element events: the pre-parse collects the ids the
// source refers to into the model's exposure, the parse builds only the objects so referred to and
// queues the connections between them, which the link phase at the end of MODEL makes once every
// object exists.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/MessageLog.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/DataModel/ConstPropertyValue.h"
#include "Orvik/DataModel/Objects/MuxFunctions.h"
#include "Orvik/DataModel/PropertyValue.h"
#include "Orvik/DataModel/Reverse.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/ParametrizedFunction.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/SkinEngine/SkinParser.h"

#include <memory>
#include <vector>

namespace Orvik::SkinEngine {

// One thread: the one that reads the source. The parser must not run the factory's handlers after
// the factory is gone, so the factory outlives every read of its parser with its handlers in place.
class CSkinModelFactory {
public:
    using Attributes = Containers::IConstNamedAttributes;
    // Records the value of the attribute `name`, as written, as an id the skin refers to; nothing
    // without the attribute. Shared by the model's and the UI's pre-parse handlers.
    void Expose(const Attributes& attributes, const char* name);

    // None of the pointers is owned. With a parent model the ids are looked up in the parent's
    // dictionary and exposed in the parent's exposure. The parse table is registered at once.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                      ISkinModel* parentModel = nullptr);
    // Reset: pending commands are deleted unrun.
    virtual ~CSkinModelFactory();
    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;

    void SetParentModel(ISkinModel* parentModel);
    ISkinModel* GetModel() const { return m_model; }
    ISkinModel* GetParentModel() const { return m_parentModel; }
    ISkinDynamicObjectsDictionary* GetObjectsDictionary() const { return m_objects; }
    ISkinModelExposure* GetExposure() const { return m_exposure; }
    CSkinParser* GetParser() const { return m_parser; }
    Core::IMessageLog* GetMessageLog() const { return m_log; }

    // The first pass: fills the exposure; its result is kept until the link phase.
    bool PreParse(const char* file);
    // The second pass. After a PreParse of its own the owner wants everything: "*" is exposed.
    // Without one, it runs the pre-parse itself first.
    bool Parse(const char* file);
    void RegisterPreParseHandlers();
    void RegisterParseHandlers();

    // Defines every predefined variable in the parser, replacing a variable of the same name.
    void PushPredefinedVariables();
    Containers::INamedAttributes& GetPredefinedVariables() { return m_predefinedVariables; }
    // The version of the skin language this engine reads.
    static const char* GetLanguageVersion() { return "1.8"; }

    // The id lists of the link phase; `ids` are ';'-separated, kept as they are.
    void AddPersistentId(const char* id);
    void ExposeIdList(const char* ids);
    // Forgets the id lists, the pre-parse result and the collections whose element never ended;
    // pending commands are deleted unrun.
    void Reset();

    // Deferred work of the building handlers, owned from now on, run by the link phase in the
    // order added.
    void AddPreLinkCommand(Core::TIReturnCommand<bool>* command);
    void AddCountCommand(Core::ICommand* command);
    void AddConnectCommand(Core::TIReturnCommand<bool>* command);

    // The element handlers, one family per file named after its elements (the row tables of both
    // passes are in SkinModelFactory.cpp). A pre-parse handler only exposes the ids its element
    // refers to; only the formula ones can fail, on a formula that does not compile.

    // ---- MODEL, PERSISTENT_PARAMS, PERSISTENT_OBJECTS, EXPOSED_OBJECTS
    // (SkinModelFactoryModelElement.cpp; also called by the skin reader's SKIN).
    bool PreParseObjectList(const Attributes& attributes);
    bool OnModel(const Attributes& attributes);
    bool OnModelEnd();
    bool OnPersistentObjects(const Attributes& attributes);
    bool OnExposedObjects(const Attributes& attributes);
    void ApplyPersistenceAttributes(const char* id, const Attributes& attributes);

    // ---- PARAM, CURVE, STRING (SkinModelFactoryObjects.cpp). PreParseObject exposes the id of any
    // object element marked persistent or exposed.
    bool PreParseObject(const Attributes& attributes);
    bool OnParam(const Attributes& attributes);
    bool OnCurve(const Attributes& attributes);
    bool OnString(const Attributes& attributes);
    // Fills a param description from the prefixed attributes (ReadParamInfo) and adds the texts of
    // an enumeration to the model as the string ID PREFIX ".enum_values"; false only when that
    // string could not be added.
    bool ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                 const char* prefix);

    // ---- FORMULA_PARAM, FORMULA_CURVE, FORMULA_SURFACE (SkinModelFactoryFormulas.cpp): read-only
    // params, curves and surfaces computed from other objects. The formula compiles before the
    // exposure is asked, so an invalid one fails even unexposed; each identifier is bound in the
    // link phase.
    bool PreParseFormulaParam(const Attributes& attributes);
    bool PreParseFormulaCurve(const Attributes& attributes);
    bool PreParseFormulaSurface(const Attributes& attributes);
    bool OnFormulaParam(const Attributes& attributes);
    bool OnFormulaCurve(const Attributes& attributes);
    bool OnFormulaSurface(const Attributes& attributes);
    // The element's formula over its variables ("variable", "x_variable", "y_variable"; "x" and
    // "y" by default), owned by the caller; null when absent or invalid. Both passes compile so.
    static Math::TIParametrizedFunction<Math::IConstant>* CompileFormulaConstant(const Attributes& attributes);
    static Math::TIParametrizedFunction<Math::IFunction>* CompileFormulaFunction(const Attributes& attributes);
    static Math::TIParametrizedFunction<Math::IBinaryFunction>*
    CompileFormulaBinaryFunction(const Attributes& attributes);

    // ---- PARAM_LINK, PARAM_TO_STRING_LINK, CURVE_LINK, STRING_LINK, PARAM_ANIMATED_LINK,
    // PARAM_MULTI_LINK, CURVE_MULTI_LINK, STRING_MULTI_LINK (SkinModelFactoryLinkElements.cpp):
    // each creates its link, owned by the model, and queues one connect command per source id and
    // then per destination id.
    bool PreParseLink(const Attributes& attributes);
    bool PreParseMultiLink(const Attributes& attributes);
    bool OnParamLink(const Attributes& attributes);
    bool OnParamToStringLink(const Attributes& attributes);
    bool OnCurveLink(const Attributes& attributes);
    bool OnStringLink(const Attributes& attributes);
    bool OnParamAnimatedLink(const Attributes& attributes);
    bool OnParamMultiLink(const Attributes& attributes);
    bool OnCurveMultiLink(const Attributes& attributes);
    bool OnStringMultiLink(const Attributes& attributes);
    // The "mux_function" of a param multi link: the mean when absent or unknown.
    static DataModel::Objects::MuxFunction ParseMuxFunction(const Attributes& attributes);
    // The "mux_function" of a curve multi link as a new composition without members, owned by the
    // caller; null when absent or unknown (the link keeps its sum).
    static Math::TNFunctionsAggregate<Math::IFunction>* ParseCurveMuxFunction(const Attributes& attributes);

    // ---- PARAM_CONNECTION (SkinModelFactoryParamConnection.cpp).
    bool PreParseParamConnection(const Attributes& attributes);
    bool OnParamConnection(const Attributes& attributes);

    // ---- CURVE_VALUE_PARAM, SURFACE_VALUE_PARAM (SkinModelFactoryValueParams.cpp): params that
    // read a curve or a surface at positions given by params.
    bool PreParseCurveValueParam(const Attributes& attributes);
    bool PreParseSurfaceValueParam(const Attributes& attributes);
    bool OnCurveValueParam(const Attributes& attributes);
    bool OnSurfaceValueParam(const Attributes& attributes);

    // ---- CURVE_FROM_PARAM_OVER_TIME, SURFACE_FROM_CURVE_OVER_TIME, PARAM_ANIMATOR
    // (SkinModelFactoryOverTime.cpp): histories of a param or a curve, and a param moved over time.
    bool PreParseSurfaceFromCurveOverTime(const Attributes& attributes);
    bool PreParseParamAnimator(const Attributes& attributes);
    bool OnCurveFromParamOverTime(const Attributes& attributes);
    bool OnSurfaceFromCurveOverTime(const Attributes& attributes);
    bool OnParamAnimator(const Attributes& attributes);

    // ---- COLLECTION, FOREACH (SkinModelFactoryCollections.cpp): the body is recorded and handed to
    // an item factory at the element's end. The pre-parse replays it once with the item variables
    // made into "[*]" patterns.
    bool PreParseCollection(const Attributes& attributes);
    bool PreParseCollectionEnd();
    bool PreParseForEach(const Attributes& attributes) { return PreParseCollection(attributes); }
    bool PreParseForEachEnd();
    bool OnCollection(const Attributes& attributes);
    bool OnCollectionEnd();
    bool OnForEach(const Attributes& attributes);
    bool OnForEachEnd();
    // The collection of that kind whose element is open and was not handed its body yet, or null
    // (its element was refused); the slot is empty afterwards. Not owned: the model holds it.
    class CSkinCollectionBase* TakePendingCollection(bool forEach);

    // ---- FUNCTION_INVOKE_ACTION (SkinModelFactoryFunctionInvokeAction.cpp).
    bool PreParseFunctionInvokeAction(const Attributes& attributes);
    bool OnFunctionInvokeAction(const Attributes& attributes);
    // More than one character, with a single quote first and last: the text between them is a
    // literal value rather than the id of an object.
    static bool IsQuotedLiteral(const char* text);

    // "from" and "to", or "id1" and "id2": both non-empty, or an error naming the missing one
    // (the second when both are missing) in the file being read.
    bool CheckLinkAttributes(const Attributes& attributes, Core::CCharString& from, Core::CCharString& to);
    bool CheckConnectionAttributes(const Attributes& attributes, Core::CCharString& id1, Core::CCharString& id2);

    // ---- Control params: a setting of an object published as a param named after the element's
    // id. Each creator applies its attribute to the object first, whatever else happens; without
    // an id, or when nothing refers to the name, no param is built and the result is true.
    bool CreateEnabledParam(Core::IEnable& object, const Attributes& attributes, const char* prefix);
    bool CreateReverseParam(DataModel::IReverse& object, const Attributes& attributes, const char* prefix);
    bool CreateRefreshTimeParam(Core::IRefreshTime& object, const Attributes& attributes);

    // The description of a control param: `valueTexts` (';'-separated, first value 0) replaces the
    // float converter when given; the type is set last.
    static DataModel::Objects::CParamInfo MakeControlParamInfo(const char* name, int type, float min, float max,
                                                               float defaultValue, const char* unit,
                                                               const char* valueTexts);

    // A writable control param over one property of `target`; built only when the name is
    // exposed (with those flags), owned by the model. Without a change event the param announces
    // every write itself.
    template <class Target, class GetT, class SetT>
    bool AddControlParam(const char* name, Target& target, CoreUtilities::TMemberFunction<Target, GetT()> getter,
                         CoreUtilities::TMemberFunction<Target, void(SetT)> setter, Core::IEventProvider* changed,
                         const DataModel::Objects::CParamInfo& info) {
        const unsigned flags = m_exposure->GetParamExposure(name);
        if (flags == 0)
            return true;
        using Wrapper =
            DataModel::TCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo,
                                            GetT, SetT, Core::CEventProvider>;
        auto* wrapper = new Wrapper(&target, getter, setter, nullptr, nullptr, changed);
        wrapper->GetWritableInfo().CopyFrom(info);
        return m_model->AddParamWrapper(name, wrapper, flags, ISkinModel::kOwned);
    }

    // A read-only control param, added with the given flags.
    template <class Target, class GetT>
    bool AddConstControlParam(const char* name, unsigned flags, Target& target,
                              CoreUtilities::TMemberFunction<Target, GetT()> getter, Core::IEventProvider* changed,
                              const DataModel::Objects::CParamInfo& info) {
        using Wrapper =
            DataModel::TConstCaptureValueWrapper<Target, DataModel::Objects::IConstParamInfo,
                                                 DataModel::Objects::CParamInfo, GetT, Core::CEventProvider>;
        auto* wrapper = new Wrapper(&target, getter, changed);
        wrapper->GetWritableInfo().CopyFrom(info);
        return m_model->AddConstParamWrapper(name, wrapper, flags, ISkinModel::kOwned);
    }

private:
    // The part the three multi links share: trigger condition, the id lists, the enabled param.
    template <class Link> bool ConnectMultiLinkObjects(const Attributes& attributes, Link& link);
    void ExposeBoth(const Core::CCharString& first, const Core::CCharString& second);
    bool PreParseFormula(const Attributes& attributes, int variables);
    void SetUpPass();
    void LogMessage(int type, const char* text);
    void AppendIdList(Core::CCharString& list, const char* ids);
    void AddAliveParam();
    void ApplyModelRefreshTimes(const Attributes& attributes);
    bool JoinParentDictionary();
    void StoreObjectsInformation();
    void DeleteCommands();
    bool PreParseRecordedBody(bool forEach);
    bool HandCollectionBody(bool forEach);

    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_preLinkCommands;
    std::vector<std::unique_ptr<Core::ICommand>> m_countCommands;
    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_connectCommands;
    Core::CCharString m_persistentIds;
    Core::CCharString m_exposedIds;
    Core::IMessageLog* m_log;                 // not owned
    CSkinParser* m_parser;                    // not owned
    ISkinModel* m_model;                      // not owned
    ISkinModel* m_parentModel = nullptr;      // not owned; may be null
    ISkinDynamicObjectsDictionary* m_objects; // the parent's when there is a parent
    ISkinModelExposure* m_exposure;           // the parent's when there is a parent
    bool m_preParsed = false;
    // The outer collection whose element is open; setting one clears the other. Not owned.
    class CSkinCollection* m_pendingCollection = nullptr;
    class CForEachSkinCollection* m_pendingForEach = nullptr;
    // The attributes of the collection element whose body the pre-parse records; kept here, so a
    // read that stops inside the body loses nothing.
    std::unique_ptr<Containers::CNamedAttributes> m_preParseCollectionAttributes;
    Containers::CNamedAttributes m_predefinedVariables;
};

} // namespace Orvik::SkinEngine
