// The GL and GLU entry points of the process, forwarded to the software renderer loaded on first
// use.
//
// Every function that <GL/gl.h> and <GL/glu.h> declare is defined here as a jump through a slot of
// one table (the list is read from the headers when the build is configured: GlEntryPoints.inc).
// A slot first holds the first-call stub, which keeps the caller's argument registers, loads the
// renderer, fills every slot and jumps on to the function it found, so the jumps need no
// knowledge of any function's parameters and a GL call made before any context still lands.
// Names the renderer does not export reach a function that does nothing and answers 0.
//
// libOSMesa is opened into the process's global scope before libGLU: libGLU needs libOpenGL,
// whose GL entry points dispatch to a table that knows nothing of an OSMesa context, and the
// loader binds libGLU's GL calls to the first definition in the global scope (this library's or
// libOSMesa's), ahead of libOpenGL.
#include "SoftwareGl.h"
#include "OpenGLState.h"
#include "Platform/Desktop/OpenGLDriver.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>

#if !defined(__x86_64__)
#error "the GL entry points' jumps are written for x86-64"
#endif

#define ORVIK_GL_STRING_(text) #text
#define ORVIK_GL_STRING(text) ORVIK_GL_STRING_(text)

// One entry point: its slot's index in r11 (free at a call, and never a parameter), for the
// first-call stub, then the jump through the slot.
#define ORVIK_GL_ENTRY(index, name)                                                                                    \
    ".globl " #name "\n"                                                                                               \
    ".type " #name ", @function\n" #name ":\n"                                                                         \
    "    movl $" #index ", %r11d\n"                                                                                    \
    "    jmpq *OrvikGlSlots+8*" #index "(%rip)\n"                                                                      \
    ".size " #name ", .-" #name "\n"

asm(".text\n"
#include <GlEntryPoints.inc> // written into the build tree by platform/CMakeLists.txt
    // The first call of any entry point: keeps the parameter registers (six integer, eight vector)
    // and r11 across the loading, then jumps through the slot, which no longer leads here.
    ".globl OrvikGlFirstCall\n"
    ".hidden OrvikGlFirstCall\n"
    ".type OrvikGlFirstCall, @function\n"
    "OrvikGlFirstCall:\n"
    "    pushq %rbp\n"
    "    movq %rsp, %rbp\n"
    "    pushq %rdi\n"
    "    pushq %rsi\n"
    "    pushq %rdx\n"
    "    pushq %rcx\n"
    "    pushq %r8\n"
    "    pushq %r9\n"
    "    pushq %r11\n"
    "    pushq %rax\n"
    "    subq $128, %rsp\n"
    "    movdqu %xmm0, 0(%rsp)\n"
    "    movdqu %xmm1, 16(%rsp)\n"
    "    movdqu %xmm2, 32(%rsp)\n"
    "    movdqu %xmm3, 48(%rsp)\n"
    "    movdqu %xmm4, 64(%rsp)\n"
    "    movdqu %xmm5, 80(%rsp)\n"
    "    movdqu %xmm6, 96(%rsp)\n"
    "    movdqu %xmm7, 112(%rsp)\n"
    "    call OrvikGlBindEntryPoints\n"
    "    movdqu 0(%rsp), %xmm0\n"
    "    movdqu 16(%rsp), %xmm1\n"
    "    movdqu 32(%rsp), %xmm2\n"
    "    movdqu 48(%rsp), %xmm3\n"
    "    movdqu 64(%rsp), %xmm4\n"
    "    movdqu 80(%rsp), %xmm5\n"
    "    movdqu 96(%rsp), %xmm6\n"
    "    movdqu 112(%rsp), %xmm7\n"
    "    addq $128, %rsp\n"
    "    popq %rax\n"
    "    popq %r11\n"
    "    popq %r9\n"
    "    popq %r8\n"
    "    popq %rcx\n"
    "    popq %rdx\n"
    "    popq %rsi\n"
    "    popq %rdi\n"
    "    popq %rbp\n"
    "    leaq OrvikGlSlots(%rip), %r10\n"
    "    jmpq *(%r10,%r11,8)\n"
    ".size OrvikGlFirstCall, .-OrvikGlFirstCall\n"
    // What a name the renderer does not have answers: nothing done, 0 (or 0.0).
    ".globl OrvikGlMissing\n"
    ".hidden OrvikGlMissing\n"
    ".type OrvikGlMissing, @function\n"
    "OrvikGlMissing:\n"
    "    xorl %eax, %eax\n"
    "    pxor %xmm0, %xmm0\n"
    "    ret\n"
    ".size OrvikGlMissing, .-OrvikGlMissing\n"
    ".data\n"
    ".balign 8\n"
    ".globl OrvikGlSlots\n"
    ".hidden OrvikGlSlots\n"
    ".type OrvikGlSlots, @object\n"
    "OrvikGlSlots:\n"
    ".rept " ORVIK_GL_STRING(ORVIK_GL_ENTRY_COUNT) "\n"
                                                   "    .quad OrvikGlFirstCall\n"
                                                   ".endr\n"
                                                   ".size OrvikGlSlots, .-OrvikGlSlots\n"
                                                   ".text\n");

#undef ORVIK_GL_ENTRY

extern "C" {
[[gnu::visibility("hidden")]] extern void* OrvikGlSlots[];
[[gnu::visibility("hidden")]] void OrvikGlMissing();
[[gnu::visibility("hidden")]] void OrvikGlBindEntryPoints();
}

using namespace Platform::Internal;

namespace {

#define ORVIK_GL_ENTRY(index, name) #name,
constexpr const char* EntryPointNames[] = {
#include <GlEntryPoints.inc>
};
#undef ORVIK_GL_ENTRY
static_assert(sizeof(EntryPointNames) / sizeof(EntryPointNames[0]) == ORVIK_GL_ENTRY_COUNT);

struct CLoader {
    std::mutex mutex;
    std::string osmesaName = ORVIK_OSMESA_SONAME;
    std::string gluName = ORVIK_GLU_SONAME;
    void* osmesa = nullptr;
    void* glu = nullptr;
    SSoftwareGl entryPoints;
    std::atomic<bool> loaded{false};
    bool failureReported = false;
};

CLoader& Loader() {
    static auto* loader = new CLoader;
    return *loader;
}

void SetSlot(int index, void* target) {
    std::atomic_ref<void*>(OrvikGlSlots[index]).store(target, std::memory_order_release);
}

// Where entry point `name` leads in the loaded renderer: GLU's own functions in libGLU (whose GL
// names would be libOpenGL's), the others in libOSMesa or as its extensions.
void* Target(CLoader& loader, const char* name) {
    void* target = nullptr;
    if (std::strncmp(name, "glu", 3) == 0) {
        target = dlsym(loader.glu, name);
    } else {
        target = dlsym(loader.osmesa, name);
        if (target == nullptr)
            target = reinterpret_cast<void*>(loader.entryPoints.getProcAddress(name));
    }
    return target != nullptr ? target : reinterpret_cast<void*>(&OrvikGlMissing);
}

// The loader's last reason, never null.
std::string LoaderReason() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

template <class Function> bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Opens both libraries and fills the slots; with the loader's lock held.
bool LoadLocked(CLoader& loader) {
    if (loader.loaded.load(std::memory_order_acquire))
        return true;
    std::string failure;
    if (loader.osmesa == nullptr)
        loader.osmesa = dlopen(loader.osmesaName.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (loader.osmesa == nullptr) {
        failure = LoaderReason();
    } else if (loader.glu == nullptr &&
               (loader.glu = dlopen(loader.gluName.c_str(), RTLD_NOW | RTLD_LOCAL)) == nullptr) {
        failure = LoaderReason();
    } else {
        SSoftwareGl& gl = loader.entryPoints;
        if (!Resolve(loader.osmesa, "OSMesaCreateContextAttribs", gl.createContextAttribs) ||
            !Resolve(loader.osmesa, "OSMesaMakeCurrent", gl.makeCurrent) ||
            !Resolve(loader.osmesa, "OSMesaDestroyContext", gl.destroyContext) ||
            !Resolve(loader.osmesa, "OSMesaGetProcAddress", gl.getProcAddress))
            failure = loader.osmesaName + ": not the off-screen renderer (" + LoaderReason() + ")";
    }
    if (!failure.empty()) {
        if (!loader.failureReported)
            std::fprintf(stderr, "OpenGL: cannot load the software renderer: %s; no 3D view can draw\n",
                         failure.c_str());
        loader.failureReported = true;
        for (int index = 0; index < ORVIK_GL_ENTRY_COUNT; ++index)
            SetSlot(index, reinterpret_cast<void*>(&OrvikGlMissing));
        return false;
    }
    for (int index = 0; index < ORVIK_GL_ENTRY_COUNT; ++index)
        SetSlot(index, Target(loader, EntryPointNames[index]));
    loader.loaded.store(true, std::memory_order_release);
    return true;
}

} // namespace

extern "C" void OrvikGlBindEntryPoints() {
    CLoader& loader = Loader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    LoadLocked(loader);
}

namespace Platform::Internal {

const SSoftwareGl* LoadSoftwareGl() {
    CLoader& loader = Loader();
    if (loader.loaded.load(std::memory_order_acquire))
        return &loader.entryPoints;
    std::lock_guard<std::mutex> lock(loader.mutex);
    return LoadLocked(loader) ? &loader.entryPoints : nullptr;
}

} // namespace Platform::Internal

namespace Platform::Desktop {

bool SetSoftwareGlLibraries(const char* osmesa, const char* glu) {
    CLoader& loader = Loader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (loader.loaded.load(std::memory_order_acquire) || loader.osmesa != nullptr || loader.glu != nullptr)
        return false;
    loader.osmesaName = osmesa != nullptr ? osmesa : ORVIK_OSMESA_SONAME;
    loader.gluName = glu != nullptr ? glu : ORVIK_GLU_SONAME;
    loader.failureReported = false;
    return true;
}

bool IsSoftwareGlLoaded() { return Loader().loaded.load(std::memory_order_acquire); }

} // namespace Platform::Desktop
