// PARAM_CONNECTION: two writable params kept in step both ways. The element builds the connection
// with its settings and control params; its two ends are found in the link phase, so they may be
// declared later, come from the shared model or be exposed by the plug-in.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/DataModel/Objects/CaptureParamConnection.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"

namespace Orvik::SkinEngine {

bool CSkinModelFactory::PreParseParamConnection(const Attributes& attributes) {
    Core::CCharString first;
    Core::CCharString second;
    if (CheckConnectionAttributes(attributes, first, second))
        ExposeBoth(first, second);
    return true;
}

bool CSkinModelFactory::OnParamConnection(const Attributes& attributes) {
    using DataModel::Objects::CCaptureParamConnection;
    Core::CCharString first;
    Core::CCharString second;
    if (!CheckConnectionAttributes(attributes, first, second))
        return false;

    auto* connection = new CCaptureParamConnection();
    m_model->AddLink(connection, ISkinModel::kOwned);
    AddConnectCommand(new TConnectCommand<CCaptureParamConnection, IParam>(
        m_objects, connection, &CCaptureParamConnection::SetA, first.GetText()));
    AddConnectCommand(new TConnectCommand<CCaptureParamConnection, IParam>(
        m_objects, connection, &CCaptureParamConnection::SetB, second.GetText()));
    // The ends are not connected yet: none of these settings writes to a param.
    connection->SetResponseCurve(ParseResponseCurveAttribute(attributes, "response_curve"));
    connection->SetDiffMode(IsAttributeEqual(attributes, "mode", "diff"));
    connection->SetConstraint(!IsAttributeEqual(attributes, "constraint", "false"));
    const bool reverseMade = CreateReverseParam(*connection, attributes, nullptr);
    const bool enabledMade = CreateEnabledParam(*connection, attributes, nullptr);
    connection->SetNormalized(IsAttributeEqual(attributes, "normalized", "true"));

    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || id[0] == '\0' || !reverseMade || !enabledMade)
        return reverseMade && enabledMade;
    // The mode has no change event: the param announces every write itself.
    const Core::CCharString name = JoinTwo(id, ".mode");
    return AddControlParam<CCaptureParamConnection, bool, bool>(
        name.GetText(), *connection, &CCaptureParamConnection::IsDiffMode, &CCaptureParamConnection::SetDiffMode,
        nullptr,
        MakeControlParamInfo(name.GetText(), DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f,
                             connection->IsDiffMode() ? 1.0f : 0.0f, nullptr, "normal;diff"));
}

} // namespace Orvik::SkinEngine
