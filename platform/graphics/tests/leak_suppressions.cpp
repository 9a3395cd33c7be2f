// Fontconfig keeps a pattern for the process when Poppler first looks up a
// font a document names but does not embed (the tests' text is set in
// Helvetica); that is not a leak of the layer's, so the leak checker of the
// sanitizer build passes over it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
