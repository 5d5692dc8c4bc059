// The widget bindings of the skin UI reader: for each id attribute of a widget element, a deferred
// connect command that the model's link phase runs to hand the widget the object named by the id,
// and a fallback command that the skin UI data runs when it is disconnected, to put the widget back
// on the model's placeholder of that kind. The widget is built on that placeholder, so it always
// holds a live object: the real one between linking and disconnection, the placeholder otherwise.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"
#include "Orvik/SkinEngine/SkinModel.h"

#include <memory>

namespace Orvik::SkinEngine {

// The eight kinds of binding. Each names the part of the widget that receives the object (Target),
// the interface the id must name (Source, which picks the dictionary's lookup and the kind word of
// its messages), the member that hands it over with its argument, and the placeholder of the kind.

// A viewer or control that takes its object through the framework's connection interface.
template <class SourceI> struct TUIConnectBinding {
    using Target = Core::TIConnect<SourceI>;
    using Source = SourceI;
    using Argument = Source*;
    static constexpr void (Target::*kMember)(Source*) = &Target::Connect;
};

// A writable param ("param_id", with or without an axis, zoom or offset prefix).
struct SUIParamBinding : TUIConnectBinding<IParam> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundParam(); }
};
// A param a widget only shows ("param_id"); a writable param serves it too.
struct SUIConstParamBinding : TUIConnectBinding<IConstParam> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundParam(); }
};
// A curve ("curve_id", with or without an axis prefix).
struct SUIConstCurveBinding : TUIConnectBinding<IConstCurve> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundCurve(); }
};
// A text a widget only shows ("string_id").
struct SUIConstStringBinding : TUIConnectBinding<IConstString> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundString(); }
};
// A text an edit box writes ("string_id").
struct SUIStringBinding : TUIConnectBinding<IString> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundString(); }
};
// A surface ("surface_id").
struct SUIConstSurfaceBinding : TUIConnectBinding<IConstSurface> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundSurface(); }
};
// The description a viewer configuration maps with ("param_info_id", with or without an axis
// prefix), which the model registers under the param's id followed by ".info". The configuration
// takes it by reference and recomputes its mapping at once.
struct SUIParamInfoBinding {
    using Target = DataModel::Controls::CParamViewerConfig;
    using Source = DataModel::Objects::IConstParamInfo;
    using Argument = Source&;
    static constexpr void (Target::*kMember)(Source&) = &Target::SetParamInfo;
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundParam()->GetInfo(); }
};
// An action a button runs ("action", else "action_id").
struct SUIActionBinding : TUIConnectBinding<DataModel::Objects::IConstAction> {
    static Argument GetPlaceholder(ISkinModel& model) { return model.GetNotFoundAction(); }
};

// The deferred connect command of a kind: true when the id named an object of the kind, which the
// target then holds; otherwise the dictionary logged why and the target keeps what it had.
template <class Binding>
using TUIConnectCommand = TConnectByRefCommand<typename Binding::Target, typename Binding::Source>;

// The fallback command of a kind: hands the target the placeholder stored when it was built. It
// tests nothing, since the model's placeholders live as long as the model and are never null.
template <class Binding>
using TUIFallbackCommand =
    Core::TArgCommandWrapper<Core::TArgCommand<typename Binding::Target, typename Binding::Argument>>;

// One binding's pair of commands, built together so that both call the same member of the same
// target. The caller hands the connect command to its model reader's deferred connect commands and
// the fallback command to the skin UI data's disconnect commands.
struct SUIBindingCommands {
    std::unique_ptr<Core::TIReturnCommand<bool>> connect;
    std::unique_ptr<Core::ICommand> fallback;
};

// The dictionary is the one the model reader resolves ids in (the objects of the model being read,
// or of its parent model); the placeholder comes from the model being read. The id is copied (null
// when the element lacks the attribute: the link phase then logs it as the empty id). Nothing is
// owned but the id copy: target, dictionary and placeholder must outlive the commands.
template <class Binding>
SUIBindingCommands CreateUIBindingCommands(ISkinDynamicObjectsDictionary* dictionary, ISkinModel& model,
                                           typename Binding::Target* target, const char* id) {
    return {std::make_unique<TUIConnectCommand<Binding>>(dictionary, target, Binding::kMember, id),
            std::make_unique<TUIFallbackCommand<Binding>>(target, Binding::kMember, Binding::GetPlaceholder(model))};
}

} // namespace Orvik::SkinEngine
