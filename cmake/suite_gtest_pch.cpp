// The program that GoogleTest's precompiled header is built for; every test
// program reuses that header (see suite_add_tests in Suite.cmake).
