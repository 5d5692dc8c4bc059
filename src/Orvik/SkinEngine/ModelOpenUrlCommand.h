// The "OpenUrl" function of model actions: hands the current text of a string to the platform, which
// opens a web address or a document with the user's application. The text comes from a skin, a
// shared model, a link or the user, so only web addresses and documents beside the skin are ever
// handed over; anything else (programs, scripts, options, other files) is silently not opened.
#pragma once

#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Connect.h"
#include "Orvik/Core/Disconnect.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"

#include <string>

namespace Orvik::SkinEngine {

// The longest text that is ever opened, in bytes.
constexpr std::size_t kMaxOpenUrlTextBytes = 4096;

// What may be opened for `text`, into `target` (the text to hand to the shell): an "http://" or
// "https://" address with a host, or a "mailto:" address, unchanged; or an absolute path or a
// "file://" URL of an absolute path (percent-decoded) naming a regular file without any execute
// permission whose real path lies inside `documentFolder`, as that real path. False for anything
// else: relative paths, other schemes, control characters, texts longer than kMaxOpenUrlTextBytes,
// and every document when `documentFolder` is empty.
bool GetOpenUrlTarget(const char* text, const char* documentFolder, std::string& target);

// One thread: the one that fires the action.
class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<IConstString> {
public:
    // `documentFolder` is the folder of the root file of the read that creates the action: the
    // only folder whose documents the action opens. Resolved now to its real path.
    explicit COpenUrlFunctionWrapperCommand(const char* documentFolder);

    // The string whose current text each firing opens; null forgets it. Not owned.
    void Connect(IConstString* text) override { m_text = text; }
    void Disconnect() override { m_text = nullptr; }
    // Reads the string now and opens its text when GetOpenUrlTarget allows it; the platform's
    // result is not looked at. Nothing without a string.
    void Execute() override;

    const char* GetDocumentFolder() const { return m_documentFolder.GetText(); }

private:
    IConstString* m_text = nullptr;
    Core::CCharString m_documentFolder; // real path; empty when it could not be resolved
};

} // namespace Orvik::SkinEngine
