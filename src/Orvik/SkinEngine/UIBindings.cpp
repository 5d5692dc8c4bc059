// The deferred model bindings of the skin UI reader: every id a widget element names becomes a
// connect command of the model reader's link phase and a reset to the model's placeholder, which
// runs when the skin is disconnected or, through the model's binding record, as soon as the bound
// object leaves the dictionary (an item of a collection destroyed while the skin lives).
#include "Orvik/SkinEngine/UIElementsHandler.h"

#include "Orvik/SkinEngine/AttributeValues.h"

#include <memory>
#include <utility>

namespace Orvik::SkinEngine {

namespace {

// The reset of one binding as the model's binding record calls it. Owned by the skin's model, so
// it outlives the record (which the model owns too, and destroys first, being added later) and
// every run of the skin data's disconnect commands (which come before the model is cleared).
class CUIBindingReset final : public Core::IDisconnect, public Core::IDestroy {
public:
    explicit CUIBindingReset(std::unique_ptr<Core::ICommand> fallback) : m_fallback(std::move(fallback)) {}
    void Disconnect() override { m_fallback->Execute(); }

private:
    std::unique_ptr<Core::ICommand> m_fallback;
};

// The skin data's disconnect command of a binding: the same reset.
class CUIBindingResetCommand final : public Core::ICommand {
public:
    explicit CUIBindingResetCommand(CUIBindingReset* reset) : m_reset(reset) {}
    void Execute() override { m_reset->Disconnect(); }

private:
    CUIBindingReset* m_reset; // not owned
};

// A widget's connect command as the link phase records it: the viewers and controls that widgets
// bind cannot be disconnected themselves, so the record is given the binding's reset instead.
class CUIRecordedConnectCommand final : public virtual Core::TIReturnCommand<bool>, public virtual ISkinBindingCommand {
public:
    CUIRecordedConnectCommand(std::unique_ptr<Core::TIReturnCommand<bool>> connect, CUIBindingReset* reset)
        : m_connect(std::move(connect)), m_lookup(dynamic_cast<ISkinBindingCommand*>(m_connect.get())), m_reset(reset) {
    }

    bool Execute() override { return m_connect->Execute(); }
    ISkinDynamicObjectsDictionary* GetBindingDictionary() const override { return m_lookup->GetBindingDictionary(); }
    const char* GetBindingId() const override { return m_lookup->GetBindingId(); }
    Core::IDisconnect* GetBindingTarget() const override { return m_reset; }

private:
    std::unique_ptr<Core::TIReturnCommand<bool>> m_connect;
    const ISkinBindingCommand* m_lookup; // the connect command's own lookup
    CUIBindingReset* m_reset;            // not owned
};

} // namespace

template <class Binding> void CSkinUIElementsHandler::Bind(typename Binding::Target* target, const char* id) {
    ISkinModel& model = *m_modelFactory.GetModel();
    SUIBindingCommands commands =
        CreateUIBindingCommands<Binding>(m_modelFactory.GetObjectsDictionary(), model, target, id);
    auto* reset = new CUIBindingReset(std::move(commands.fallback));
    model.AddOwnedObject(reset);
    m_modelFactory.AddConnectCommand(new CUIRecordedConnectCommand(std::move(commands.connect), reset));
    m_skinData->AddDisconnectCommand(new CUIBindingResetCommand(reset));
}

void CSkinUIElementsHandler::BindParam(SUIParamBinding::Target* target, const Attributes& attributes,
                                       const char* prefix) {
    Bind<SUIParamBinding>(target, attributes.GetAttribute(JoinTwo(prefix, "param_id").GetText()));
}

void CSkinUIElementsHandler::BindConstParam(SUIConstParamBinding::Target* target, const Attributes& attributes) {
    Bind<SUIConstParamBinding>(target, attributes.GetAttribute("param_id"));
}

void CSkinUIElementsHandler::BindString(SUIStringBinding::Target* target, const Attributes& attributes) {
    Bind<SUIStringBinding>(target, attributes.GetAttribute("string_id"));
}

void CSkinUIElementsHandler::BindConstString(SUIConstStringBinding::Target* target, const Attributes& attributes) {
    Bind<SUIConstStringBinding>(target, attributes.GetAttribute("string_id"));
}

void CSkinUIElementsHandler::BindConstCurve(SUIConstCurveBinding::Target* target, const Attributes& attributes,
                                            const char* prefix) {
    Bind<SUIConstCurveBinding>(target, attributes.GetAttribute(JoinTwo(prefix, "curve_id").GetText()));
}

void CSkinUIElementsHandler::BindConstSurface(SUIConstSurfaceBinding::Target* target, const Attributes& attributes) {
    Bind<SUIConstSurfaceBinding>(target, attributes.GetAttribute("surface_id"));
}

void CSkinUIElementsHandler::BindParamInfo(SUIParamInfoBinding::Target* config, const Attributes& attributes,
                                           const char* prefix) {
    Bind<SUIParamInfoBinding>(config, attributes.GetAttribute(JoinTwo(prefix, "param_info_id").GetText()));
}

void CSkinUIElementsHandler::BindAction(SUIActionBinding::Target* target, const Attributes& attributes) {
    const char* id = attributes.GetAttribute("action");
    Bind<SUIActionBinding>(target, id != nullptr ? id : attributes.GetAttribute("action_id"));
}

} // namespace Orvik::SkinEngine
