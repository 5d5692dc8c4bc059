// A bench-only module that runs the analyzer core alone compiled and linked as the plug-in module is
// (the same libraries linked whole, position-independent, only its entry exported), so that the
// binding's benchmark compares the host against the same kind of code it runs inside the module.
#include "host/CoreAloneStream.h"

namespace {

void* CreateCoreAloneInModule(int blockFrames, int sampleRate, bool exchangeTables) {
    return new SondrelBench::CCoreAlone(blockFrames, sampleRate, exchangeTables);
}

int ExchangedCountInModule(const void* core) {
    return static_cast<const SondrelBench::CCoreAlone*>(core)->GetExchangedCount();
}

// The streaming function's own name, so that callgrind can collect it alone.
[[gnu::noinline]] void StreamCoreAloneInModule(void* core, const short* pcm, int totalFrames) {
    static_cast<SondrelBench::CCoreAlone*>(core)->Stream(pcm, totalFrames);
}

void DestroyCoreAloneInModule(void* core) { delete static_cast<SondrelBench::CCoreAlone*>(core); }

constexpr SSondrelCoreAloneEntry kCoreAloneModuleEntry{CreateCoreAloneInModule, ExchangedCountInModule,
                                                       StreamCoreAloneInModule, DestroyCoreAloneInModule};

} // namespace

extern "C" __attribute__((visibility("default"))) const SSondrelCoreAloneEntry* SondrelBenchCoreAlone() {
    return &kCoreAloneModuleEntry;
}
