// ShellExecuteA: records each request and hands "open" requests to xdg-open through an
// argument vector (never a shell command line).
#include "PlatformInternal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr INT_PTR SuccessResult = 42; // any value above 32 means success

std::mutex& RequestsLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::vector<Platform::SShellExecuteRequest>& Requests() {
    static auto* requests = new std::vector<Platform::SShellExecuteRequest>;
    return *requests;
}

std::string TextOf(LPCSTR text) { return text == nullptr ? std::string() : std::string(text); }

bool IsOpenVerb(const std::string& verb) {
    if (verb.empty())
        return true;
    if (verb.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = verb[i] >= 'A' && verb[i] <= 'Z' ? static_cast<char>(verb[i] + 32) : verb[i];
        if (c != "open"[i])
            return false;
    }
    return true;
}

bool RecordOnly() {
    const char* mode = std::getenv("ORVIK_SHELL_EXECUTE");
    return mode != nullptr && std::strcmp(mode, "record") == 0;
}

// Starts xdg-open for the target; false when it cannot be started.
bool Launch(const std::string& file, const std::string& directory) {
    // A target that starts with '-' would be read as an option: name it as a relative path.
    const std::string target = file[0] == '-' ? "./" + file : file;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "xdg-open", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    // Collect the child's exit so that it leaves no zombie; the caller does not wait for it.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand) {
    Platform::SShellExecuteRequest request;
    request.operation = TextOf(operation);
    request.file = TextOf(file);
    request.parameters = TextOf(parameters);
    request.directory = TextOf(directory);
    request.showCommand = showCommand;
    if (request.file.empty())
        request.result = SE_ERR_FNF;
    else if (!IsOpenVerb(request.operation))
        request.result = SE_ERR_NOASSOC;
    else if (RecordOnly())
        request.result = SuccessResult;
    else {
        request.launched = Launch(request.file, request.directory);
        request.result = request.launched ? SuccessResult : SE_ERR_NOASSOC;
    }
    const INT_PTR result = request.result;
    {
        std::lock_guard<std::mutex> guard(RequestsLock());
        Requests().push_back(std::move(request));
    }
    return reinterpret_cast<HINSTANCE>(result);
}

namespace Platform {

std::vector<SShellExecuteRequest> GetShellExecuteRequests() {
    std::lock_guard<std::mutex> guard(RequestsLock());
    return Requests();
}

void ClearShellExecuteRequests() {
    std::lock_guard<std::mutex> guard(RequestsLock());
    Requests().clear();
}

} // namespace Platform
