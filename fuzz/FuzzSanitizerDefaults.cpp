// The address sanitizer's defaults of every fuzz target and of the replay program, compiled into
// each of them once; the defaults they share with the test programs come from
// tests/SanitizerDefaults.cpp, compiled into them too.

// The environment's ASAN_OPTIONS still override these: new blocks are not filled with 0xbe, and
// freed blocks wait in a 32 MiB quarantine instead of 256 MiB. A run allocates and frees thousands
// of blocks; the fill and the fresh pages a large quarantine keeps asking for were half of a skin
// run's time.
extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=0:quarantine_size_mb=32"; }
