// FUNCTION_INVOKE_ACTION: a named action that buttons and menus trigger, running one of the
// built-in functions ("OpenUrl" only) on a literal text or on the current text of a string.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/CoreUtilities/DestroyAdapter.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelConnectCommands.h"
#include "Orvik/SkinEngine/ModelOpenUrlCommand.h"

#include <cstring>
#include <string>

namespace Orvik::SkinEngine {

// The length must exceed 1 so that a lone quote does not count as both the opening and the closing
// one. Null is treated as length 0 and gives false, while two quotes with nothing between them
// pass as a literal with empty text.
bool CSkinModelFactory::IsQuotedLiteral(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    return length > 1 && text[0] == '\'' && text[length - 1] == '\'';
}

// An argument that is not a literal is the id of a string. It is exposed here because OnString
// creates nothing for an id without exposure.
bool CSkinModelFactory::PreParseFunctionInvokeAction(const Attributes& attributes) {
    if (!IsAttributeEqual(attributes, "function", "OpenUrl"))
        return true;
    if (const char* url = attributes.GetAttribute("arg_url"); url != nullptr && !IsQuotedLiteral(url))
        m_exposure->Expose(url);
    return true;
}

bool CSkinModelFactory::OnFunctionInvokeAction(const Attributes& attributes) {
    const char* id = ReadElementId(attributes, m_log, "Cannot create action, id field is empty.");
    if (id == nullptr)
        return false;
    // An action without exposure is skipped as a success. This comes before the function and
    // argument checks, so their errors are not logged for an action that is not created.
    if (m_exposure->GetObjectExposure(id) == 0)
        return true;
    const char* function = attributes.GetAttribute("function");
    if (function == nullptr || function[0] == '\0') {
        LogMessage(Core::IMessageLog::kError, "Cannot create action, 'function' field is empty.");
        return false;
    }
    if (std::strcmp(function, "OpenUrl") != 0) {
        LogMessage(Core::IMessageLog::kError, JoinTwo(function, ": unkown function").GetText());
        return false;
    }
    const char* argument = attributes.GetAttribute("arg_url");
    if (argument == nullptr) {
        LogMessage(Core::IMessageLog::kError, "Cannot create action, 'file_name' field is empty.");
        return false;
    }

    // Documents are opened only from the folder of the file being read.
    auto* command = new COpenUrlFunctionWrapperCommand(m_parser->GetRootFilePath());
    m_model->AddDisconnectable(command, 0);
    if (IsQuotedLiteral(argument)) {
        // Drops the two quotes: 'abc' has length 5, so the copy starts at index 1 and takes 3
        // characters.
        const std::string literal(argument + 1, std::strlen(argument) - 2);
        auto* text = new DataModel::Objects::CConstCaptureString(literal.c_str());
        m_model->AddOwnedObject(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CConstCaptureString>(text));
        command->Connect(text);
    } else {
        // The argument is an id here, not text. The lookup is queued rather than done now because
        // the string's element may come later in the description.
        AddConnectCommand(new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, IConstString>(
            m_objects, command, &COpenUrlFunctionWrapperCommand::Connect, argument));
    }
    // The dictionary reports a taken id; the element still succeeds.
    m_model->AddAction(id, new DataModel::Objects::CAction(command, true), ISkinModel::kOwned);
    return true;
}

} // namespace Orvik::SkinEngine
