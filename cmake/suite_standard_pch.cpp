// The object that the shared precompiled standard headers are built for
// (see cmake/SuiteStandardPch.cmake); nothing links it.
