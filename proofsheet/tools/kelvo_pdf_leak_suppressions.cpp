// Sanitizer builds only. Fontconfig keeps a pattern for the process when
// Poppler first looks up a font a document names but does not embed (such
// as Helvetica); it lives until the process ends, which the leak checker
// would report on every page with such text, so it passes over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
