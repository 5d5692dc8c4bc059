// PARAM_LINK, PARAM_TO_STRING_LINK, CURVE_LINK, STRING_LINK, PARAM_ANIMATED_LINK, PARAM_MULTI_LINK,
// CURVE_MULTI_LINK, STRING_MULTI_LINK: the link elements. Each creates its link, owned by the model,
// applies the element's settings and queues the lookups of its ends for the link phase, so a link
// may name objects declared after it or brought in by another model.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/Core/CharStringTokenizer.h"
#include "Orvik/DataModel/Objects/CaptureCurveLink.h"
#include "Orvik/DataModel/Objects/CaptureParamLink.h"
#include "Orvik/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvik/DataModel/Objects/CaptureParamToStringLink.h"
#include "Orvik/DataModel/Objects/CaptureStringLink.h"
#include "Orvik/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Orvik/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvik/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/Math/ResponseCurve.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"
#include "Orvik/SkinEngine/ModelValueFormat.h"

namespace Orvik::SkinEngine {

namespace {

using DataModel::Objects::CCaptureCurveLink;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CCaptureParamTimeLink;
using DataModel::Objects::CCaptureParamToStringLink;
using DataModel::Objects::CCaptureStringLink;
using DataModel::Objects::CMultipleCaptureCurveLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CMultipleCaptureStringLink;

// The default transition time of an animated link, kept when "duration_ms" holds no other number.
constexpr int kLinkNoDuration = -1;

// Queues the lookup of the source, then of the destination, of a one-to-one link.
template <class S, class D>
void QueueOneToOneLinkEnds(CSkinModelFactory& factory, DataModel::TBaseCaptureObjectLink<S, D>& link,
                           const Core::CCharString& from, const Core::CCharString& to) {
    using Link = DataModel::TBaseCaptureObjectLink<S, D>;
    // Both commands keep a plain pointer to the link and use it only when they run, so the link
    // has to live until the link phase. That is why the callers hand it to the model before
    // queueing.
    ISkinDynamicObjectsDictionary* objects = factory.GetObjectsDictionary();
    factory.AddConnectCommand(new TConnectCommand<Link, S>(objects, &link, &Link::Connect, from.GetText()));
    factory.AddConnectCommand(new TConnectCommand<Link, D>(objects, &link, &Link::ConnectDestination, to.GetText()));
}

// Queues one lookup per ';'-separated id of the list, an empty one included.
template <class Link, class Object>
void QueueMultiLinkIds(CSkinModelFactory& factory, Link& link, const Core::CCharString& ids,
                       void (Link::*connect)(Object*)) {
    // The list "a;b" queues two commands, a first and then b, which call the same connect method
    // on the same link.
    Core::CCharStringTokenizer tokens(&ids);
    for (tokens.First(); !tokens.IsAtEnd(); tokens.Next())
        factory.AddConnectCommand(new TConnectCommand<Link, Object>(factory.GetObjectsDictionary(), &link, connect,
                                                                    tokens.GetToken().GetText()));
}

// Every source id first, then every destination id.
template <class S, class D>
void QueueMultiLinkEnds(CSkinModelFactory& factory, DataModel::TMultipleCaptureObjectLink<S, D>& link,
                        const Core::CCharString& from, const Core::CCharString& to) {
    using Link = DataModel::TMultipleCaptureObjectLink<S, D>;
    // With from "a;b" and to "c" the commands are AddSource for a and b, then AddObject for c.
    // AddObject is the destination side of a multi link.
    QueueMultiLinkIds(factory, link, from, &Link::AddSource);
    QueueMultiLinkIds(factory, link, to, &Link::AddObject);
}

// The common start of a one-to-one link: the "from"/"to" check, then the link (made by `make`)
// handed to the model, its ends queued and its trigger condition applied. Null when the check
// failed: then nothing is created.
template <class Link, class Make>
Link* AddOneToOneModelLink(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, Make make) {
    // The callers must test the result for null before using the link. A link that is returned
    // already belongs to the model, so a later failure in the caller only changes the reported
    // result and must not delete it.
    Core::CCharString from;
    Core::CCharString to;
    if (!factory.CheckLinkAttributes(attributes, from, to))
        return nullptr;
    Link* link = make();
    factory.GetModel()->AddLink(link, ISkinModel::kOwned);
    QueueOneToOneLinkEnds(factory, *link, from, to);
    // Only the value "modify" switches this on. With another value the call still runs and sets it
    // to false.
    link->SetModifyOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    return link;
}

// For links whose constructor takes no arguments. A link that needs some, such as the animated one
// with its timer provider, uses the overload above with its own `make`.
template <class Link>
Link* AddOneToOneModelLink(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes) {
    return AddOneToOneModelLink<Link>(factory, attributes, [] { return new Link(); });
}

// The multi link itself goes to the model before any check.
template <class Link> Link* AddMultiModelLink(CSkinModelFactory& factory) {
    // Unlike AddOneToOneModelLink this does not return null, so the callers use the result
    // unchecked. An element whose "from"/"to" check fails later therefore leaves a link without
    // ends in the model.
    auto* link = new Link();
    factory.GetModel()->AddLink(link, ISkinModel::kOwned);
    return link;
}

// A "trigger_min"/"trigger_max" bound: present means set, the number or 0.
template <class SetBound, class EnableBound>
void ReadMultiLinkTriggerBound(const Containers::IConstNamedAttributes& attributes, const char* name,
                               CMultipleCaptureParamLink& link, SetBound set, EnableBound enable) {
    // An absent attribute leaves that side of the link untouched, so the two bounds work
    // independently: with only "trigger_min" given, EnableTriggerMax is not called.
    const char* text = attributes.GetAttribute(name);
    if (text == nullptr)
        return;
    (link.*enable)();
    (link.*set)(ParseFloat(0.0f, text));
}

} // namespace

// Exposing the ends makes the object elements create them, since those skip an id with no
// exposure. A failed check still returns true here; the element's own handler repeats the check
// and returns false then.
bool CSkinModelFactory::PreParseLink(const Attributes& attributes) {
    Core::CCharString from;
    Core::CCharString to;
    if (CheckLinkAttributes(attributes, from, to))
        ExposeBoth(from, to);
    return true;
}

// The result of the check is not used: whatever the two lists hold after it is exposed.
// PreParseLink differs in that it exposes neither end after a failed check.
bool CSkinModelFactory::PreParseMultiLink(const Attributes& attributes) {
    Core::CCharString from;
    Core::CCharString to;
    CheckLinkAttributes(attributes, from, to);
    ExposeIdList(from.GetText());
    ExposeIdList(to.GetText());
    return true;
}

// Shared by the three multi links. The trigger condition is set even when the check fails, but
// then no end is queued and no enabled param is made. The caller gets false and can go on setting
// up the link, which the model already owns.
template <class Link> bool CSkinModelFactory::ConnectMultiLinkObjects(const Attributes& attributes, Link& link) {
    link.SetModifyOnly(IsAttributeEqual(attributes, "trigger_condition", "modify"));
    Core::CCharString from;
    Core::CCharString to;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    QueueMultiLinkEnds(*this, link, from, to);
    // This result covers only the enabled param. The ends are just queued at this point, so an id
    // that cannot be connected shows up in the result of OnModelEnd instead.
    return CreateEnabledParam(link, attributes, nullptr);
}

// The values pass through either a formula or a response curve. When "formula" is present it wins
// and "response_curve" is not read, even if the formula turns out to be invalid. In that case the
// link stays in the model with its ends queued, and the element reports failure.
bool CSkinModelFactory::OnParamLink(const Attributes& attributes) {
    CCaptureParamLink* link = AddOneToOneModelLink<CCaptureParamLink>(*this, attributes);
    if (link == nullptr)
        return false;
    link->SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));
    bool transferSet = true;
    if (const char* formula = attributes.GetAttribute("formula"); formula != nullptr) {
        const char* variable = attributes.GetAttribute("variable");
        // The variable name defaults to "x", so "x*2" needs no "variable" attribute, while "t*2"
        // needs variable="t".
        if (Math::IFunction* function = Math::CreateFunctionFromFormula(formula, variable != nullptr ? variable : "x");
            function != nullptr) {
            link->SetResponseFunction(function);
        } else {
            LogMessage(Core::IMessageLog::kError, "Cannot create curve for link, invalid formula.");
            transferSet = false;
        }
    } else {
        link->SetResponseCurve(Math::ParseResponseCurveAttribute(attributes, "response_curve"));
    }
    // Both results are stored before they are combined. Written as one && expression, a failed
    // reverse param would keep the enabled param from being created.
    const bool reverseMade = CreateReverseParam(*link, attributes, nullptr);
    const bool enabledMade = CreateEnabledParam(*link, attributes, nullptr);
    link->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    bool result = transferSet && reverseMade && enabledMade;
    const char* id = attributes.GetAttribute("id");
    // The mode param needs an id to build its name from, and it is left out once an earlier step
    // has failed. A link without an id is still a success.
    if (result && id != nullptr && id[0] != '\0') {
        // A link with id "gain" gets a param "gain.mode" that reads and writes its diff mode. Its
        // range is 0 to 1, matching the texts "normal" and "diff". The default is taken from the
        // link after "mode" was applied above, so mode="diff" gives 1.
        const Core::CCharString name = JoinTwo(id, ".mode");
        result = AddControlParam<CCaptureParamLink, bool, bool>(
            name.GetText(), *link, &CCaptureParamLink::IsDiffMode, &CCaptureParamLink::SetDiffMode, nullptr,
            MakeControlParamInfo(name.GetText(), DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f,
                                 link->IsDiffMode() ? 1.0f : 0.0f, nullptr, "normal;diff"));
    }
    return result;
}

bool CSkinModelFactory::OnParamToStringLink(const Attributes& attributes) {
    auto* link = AddOneToOneModelLink<CCaptureParamToStringLink>(*this, attributes);
    if (link == nullptr)
        return false;
    // The result is held back so that the value format is read even when the enabled param could
    // not be made.
    const bool enabledMade = CreateEnabledParam(*link, attributes, nullptr);
    ReadValueFormatAttributes(link->GetFormatter(), attributes, m_parser->GetCurrentFile(), m_log);
    return enabledMade;
}

bool CSkinModelFactory::OnCurveLink(const Attributes& attributes) {
    auto* link = AddOneToOneModelLink<CCaptureCurveLink>(*this, attributes);
    // The && matters: CreateEnabledParam dereferences the link, which is null after a failed
    // "from"/"to" check.
    return link != nullptr && CreateEnabledParam(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnStringLink(const Attributes& attributes) {
    auto* link = AddOneToOneModelLink<CCaptureStringLink>(*this, attributes);
    return link != nullptr && CreateEnabledParam(*link, attributes, nullptr);
}

// The link takes the model's timer provider in its constructor, hence the lambda. The lambda runs
// only after the "from"/"to" check has passed, so a rejected element creates no link.
bool CSkinModelFactory::OnParamAnimatedLink(const Attributes& attributes) {
    auto* link = AddOneToOneModelLink<CCaptureParamTimeLink>(
        *this, attributes, [this] { return new CCaptureParamTimeLink(m_model->GetTimerProvider()); });
    if (link == nullptr)
        return false;
    const bool refreshMade = CreateRefreshTimeParam(*link, attributes);
    // A "duration_ms" of -1 has the same effect as none at all: SetDuration is not called and the
    // link keeps the time it was built with. Other numbers, 0 included, are passed on.
    if (const int duration = GetIntAttribute(attributes, "duration_ms", kLinkNoDuration); duration != kLinkNoDuration)
        link->SetDuration(duration);
    const bool enabledMade = CreateEnabledParam(*link, attributes, nullptr);
    return refreshMade && enabledMade;
}

// A failed connection does not end the method; the remaining settings are still applied and the
// failure is reported at the end. As the ends are only queued, the mux function, normalization and
// trigger bounds are all set before any source or destination is connected.
bool CSkinModelFactory::OnParamMultiLink(const Attributes& attributes) {
    auto* link = AddMultiModelLink<CMultipleCaptureParamLink>(*this);
    const bool connected = ConnectMultiLinkObjects(attributes, *link);
    link->SetMuxFunction(ParseMuxFunction(attributes));
    link->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));
    const bool reverseMade = CreateReverseParam(*link, attributes, nullptr);
    ReadMultiLinkTriggerBound(attributes, "trigger_min", *link, &CMultipleCaptureParamLink::SetTriggerMin,
                              &CMultipleCaptureParamLink::EnableTriggerMin);
    ReadMultiLinkTriggerBound(attributes, "trigger_max", *link, &CMultipleCaptureParamLink::SetTriggerMax,
                              &CMultipleCaptureParamLink::EnableTriggerMax);
    return connected && reverseMade;
}

bool CSkinModelFactory::OnCurveMultiLink(const Attributes& attributes) {
    auto* link = AddMultiModelLink<CMultipleCaptureCurveLink>(*this);
    const bool connected = ConnectMultiLinkObjects(attributes, *link);
    // The operation is deleted when this if statement ends, so SetOperation must not leave the
    // link relying on the object passed in. With no operation parsed, the call is skipped and the
    // link keeps the one it has.
    if (std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(ParseCurveMuxFunction(attributes));
        operation != nullptr)
        link->SetOperation(*operation);
    return connected;
}

bool CSkinModelFactory::OnStringMultiLink(const Attributes& attributes) {
    auto* link = AddMultiModelLink<CMultipleCaptureStringLink>(*this);
    const bool connected = ConnectMultiLinkObjects(attributes, *link);
    // An absent "separator" reaches the link as null, so the link decides what stands between the
    // texts in that case.
    link->SetSeparator(attributes.GetAttribute("separator"));
    return connected;
}

// Null is passed on when the attribute is absent, so the choice for a missing name is made in
// GetMuxFunction and not here.
DataModel::Objects::MuxFunction CSkinModelFactory::ParseMuxFunction(const Attributes& attributes) {
    return DataModel::Objects::GetMuxFunction(attributes.GetAttribute("mux_function"));
}

// The caller owns the returned object. Null means that the attribute is absent or names something
// other than the four operators; neither case is logged, so "max" on a curve link is silently
// treated like no attribute.
Math::TNFunctionsAggregate<Math::IFunction>* CSkinModelFactory::ParseCurveMuxFunction(const Attributes& attributes) {
    namespace Library = Math::FunctionsLibrary;
    const char* name = attributes.GetAttribute("mux_function");
    if (name == nullptr)
        return nullptr;
    const std::string_view text(name);
    if (text == "+")
        return new Math::TFunctionsOperation<Library::Sum>();
    if (text == "-")
        return new Math::TFunctionsOperation<Library::Difference>();
    if (text == "/")
        return new Math::TFunctionsOperation<Library::Division>();
    if (text == "*")
        return new Math::TFunctionsOperation<Library::Product>();
    return nullptr;
}

} // namespace Orvik::SkinEngine
