// Fontconfig keeps its configuration for the life of the process, and so
// does the D-Bus link of the X11 platform the key walks run on: not leaks of
// the tests, whichever of them runs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
