// Fontconfig keeps its configuration for the life of the process: not a
// leak of the tests, whichever of them runs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
