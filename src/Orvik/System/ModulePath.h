// The file path of a loaded module, in particular of the module that holds the framework itself
// (the plug-in), from which the data folders and the window classes' instance are derived.
#pragma once

#include "Platform/Win32.h"

namespace Orvik::System {

class CModulePath {
public:
    // Chooses the module that holds the framework's own code.
    struct SOwnModule {};

    // A null handle stands for the executable.
    explicit CModulePath(HMODULE module);
    // The module that holds this code: inside a plug-in that is the plug-in, not the host.
    explicit CModulePath(SOwnModule);
    ~CModulePath();
    CModulePath(const CModulePath&) = delete;
    CModulePath& operator=(const CModulePath&) = delete;

    HMODULE GetModule() const { return m_module; }
    // The absolute path of the module's file; "" when it could not be read.
    const char* GetPath() const;
    // The part of the path after its last separator ('/' or '\'), or the whole path without one.
    const char* GetFileName() const;

    // The part of the path after its last separator, or the whole path without one.
    static const char* FileNameOf(const char* path);

private:
    void ReadPath();

    HMODULE m_module;
    char* m_path = nullptr; // exactly as long as the path
};

} // namespace Orvik::System
