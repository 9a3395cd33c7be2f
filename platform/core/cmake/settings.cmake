# Settings of the platform layer: the path table, the preference store and
# user defaults, and the system facts.
list(APPEND PLATFORM_CORE_SOURCES
  src/paths.cpp
  src/build_install_dir.cpp
  src/user_runtime_dir.cpp
  src/system_log.cpp
  src/preference_cache.cpp
  src/preference_files.cpp
  src/preferences.cpp
  src/user_defaults.cpp
  src/system.cpp)
list(APPEND PLATFORM_CORE_TESTS
  tests/paths_test.cpp
  tests/user_runtime_dir_test.cpp
  tests/preferences_test.cpp
  tests/system_test.cpp)
