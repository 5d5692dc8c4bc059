// Read-only params, curves and surfaces whose value is a formula over other model objects: each
// identifier of the formula is bound to a param, curve or surface, and the object follows their
// values and their user gestures.
#pragma once

#include "Orvik/Containers/CharStringHashMap.h"
#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/CaptureObject.h"
#include "Orvik/DataModel/MemberCommands.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Orvik/Math/ParametrizedFunction.h"

#include <memory>
#include <type_traits>

namespace Orvik::DataModel::Objects {

// F is the formula's result (IConstant, IFunction, IBinaryFunction), Base the read-only object
// built on that result and Wrapper the interface under which the model holds it. Evaluation is on
// demand: the base presents the formula's own result object, whose placeholders the bound inputs
// write. A constant that was never bound reads 0. One thread: the one of the bound sources.
template <class F, class Base, class Wrapper> class TParametrizedCaptureObject : public Base, public virtual Wrapper {
public:
    using IConstParamSource = TIConstCaptureObject<float, IConstParamInfo>;
    using IConstCurveSource = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
    using IConstSurfaceSource = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;

    // One bound input: listens to its source's gestures and value while it lives.
    template <class Source> class THandler {
    public:
        THandler(TParametrizedCaptureObject* owner, const char* name, Source* source)
            : m_owner(owner), m_name(name), m_source(source) {
            m_beginListener = AddMemberListener(source->GetBeginCaptureEvent(), this, &THandler::OnBeginCapture);
            m_endListener = AddMemberListener(source->GetEndCaptureEvent(), this, &THandler::OnEndCapture);
            m_valueListener = AddMemberListener(source->GetValueChangedEvent(), this, &THandler::OnValueChanged);
        }
        // Takes the listeners off the source; a gesture still open on it is closed for the owner.
        ~THandler() {
            m_source->GetBeginCaptureEvent().ReleaseListener(m_beginListener, true);
            m_source->GetEndCaptureEvent().ReleaseListener(m_endListener, true);
            m_source->GetValueChangedEvent().ReleaseListener(m_valueListener, true);
            if (m_capturing)
                m_owner->EndInputCapture();
        }
        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;

        void OnValueChanged() { m_owner->TransferInput(m_name.GetText(), m_source->GetValue()); }

    private:
        void OnBeginCapture() {
            if (m_capturing)
                return;
            m_capturing = true;
            m_owner->BeginInputCapture();
        }
        void OnEndCapture() {
            if (!m_capturing)
                return;
            m_capturing = false;
            m_owner->EndInputCapture();
        }

        TParametrizedCaptureObject* m_owner; // not owned
        Core::CCharString m_name;
        Source* m_source; // not owned
        Core::ICommand* m_beginListener = nullptr;
        Core::ICommand* m_endListener = nullptr;
        Core::ICommand* m_valueListener = nullptr;
        bool m_capturing = false; // this input's gesture counts in the owner's capture count
    };

    // Takes the formula, which must have built; the base borrows its result object.
    explicit TParametrizedCaptureObject(
        Math::TIParametrizedFunction<F>* formula) requires std::is_constructible_v<Base, F*>
        : Base(formula->GetFunction()), m_formula(formula) {}
    explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<F>* formula) requires(
        !std::is_constructible_v<Base, F*>)
        : Base(formula->GetFunction(), false), m_formula(formula) {}
    // The handlers go first: their sources hear nothing more of this object.
    ~TParametrizedCaptureObject() override { Disconnect(); }
    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

    // The description the model reader fills.
    auto& GetWritableInfo() { return this->m_info; }

    // Each binds the identifier to the source, replacing an earlier binding of the name, and takes
    // the source's current value at once.
    void ConnectParam(const char* name, IConstParamSource& source) { Bind(m_params, name, source); }
    void ConnectCurve(const char* name, IConstCurveSource& source) { Bind(m_curves, name, source); }
    void ConnectSurface(const char* name, IConstSurfaceSource& source) { Bind(m_surfaces, name, source); }

    // Drops every binding; the formula keeps the values it last received.
    void Disconnect() override {
        m_params.clear();
        m_curves.clear();
        m_surfaces.clear();
    }

    int GetCaptureCount() const { return m_captureCount; }

private:
    template <class Source> using THandlers = Containers::CCharStringHashMap<std::unique_ptr<THandler<Source>>>;

    template <class Source> void Bind(THandlers<Source>& handlers, const char* name, Source& source) {
        if (name == nullptr)
            return;
        handlers.erase(Core::CCharString(name)); // the old handler leaves its source first
        auto handler = std::make_unique<THandler<Source>>(this, name, &source);
        THandler<Source>* bound = handler.get();
        handlers.emplace(Core::CCharString(name), std::move(handler));
        bound->OnValueChanged();
    }

    void TransferInput(const char* name, float value) { Announce(m_formula->SetParameter(name, value)); }
    void TransferInput(const char* name, const Math::IFunction& function) {
        Announce(m_formula->SetFunctionParameter(name, function));
    }
    void TransferInput(const char* name, const Math::IBinaryFunction& function) {
        Announce(m_formula->SetBinaryFunctionParameter(name, function));
    }
    void Announce(bool held) {
        if (held)
            this->m_valueChangedEvent.Notify();
    }

    void BeginInputCapture() {
        if (++m_captureCount == 1)
            SetCaptureState(true);
    }
    void EndInputCapture() {
        if (m_captureCount > 0 && --m_captureCount == 0)
            SetCaptureState(false);
    }
    void SetCaptureState(bool capturing) {
        if constexpr (std::is_base_of_v<CConstantToCaptureParamAdapter, Base>) {
            this->m_capturing = capturing;
            (capturing ? this->m_beginCaptureEvent : this->m_endCaptureEvent).Notify();
        } else if (capturing) {
            this->m_capture.BeginCapture();
        } else {
            this->m_capture.EndCapture();
        }
    }

    std::unique_ptr<Math::TIParametrizedFunction<F>> m_formula; // the base presents its result
    THandlers<IConstParamSource> m_params;
    THandlers<IConstCurveSource> m_curves;
    THandlers<IConstSurfaceSource> m_surfaces;
    int m_captureCount = 0;
};

using CFormulaCaptureParam = TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                        TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
using CFormulaCaptureCurve =
    TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                               TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
using CFormulaCaptureSurface =
    TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                               TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

} // namespace Orvik::DataModel::Objects
