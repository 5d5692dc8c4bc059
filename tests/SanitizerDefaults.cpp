// The sanitizers' defaults of every test program, read by the sanitizer runtimes at start (the
// environment's *SAN_OPTIONS still override them). Compiled into each test binary and
// fuzz program on its own, and into the host program, whose editor may show 3D views.

extern "C" {

// Stack traces for every undefined-behaviour report.
const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// Leaks of third-party libraries that no code of ours can free. Mesa's off-screen renderer keeps a
// framebuffer record (about 200 bytes) for every context made current and never frees it, also
// after OSMesaDestroyContext. Fontconfig loses a few blocks (under 300 bytes) of the configuration
// it parses on its first use, which the leak check of a fuzz run meets at its first font.
// The suppressions above are expected: their use is not worth a table on stderr at every exit.
const char* __lsan_default_options() { return "print_suppressions=0"; }

const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\nleak:libfontconfig.so\n"; }

// Mesa's software renderer runs its own drawing threads and hands work to them through its own
// atomics, which the thread sanitizer does not see in an uninstrumented library: every race it
// reports there lies between Mesa's threads.
const char* __tsan_default_suppressions() { return "race:libOSMesa.so\n"; }
}
