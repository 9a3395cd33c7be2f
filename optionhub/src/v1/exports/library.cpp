// The shared library's own object: everything else comes whole from
// optionhub1_core (see CMakeLists.txt), and the version script lets only
// the six exported functions out.
