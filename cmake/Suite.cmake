# Build conventions shared by every component of the suite.
include(GoogleTest)
set(SUITE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

add_compile_options(-Wall -Wextra)
# scripts/test builds with warnings as errors, so that both builds stay at
# zero warnings (a warning is shown only when its file compiles, and an
# incremental build would not show it again).
option(SUITE_WERROR "Treat compiler warnings as errors" OFF)
if(SUITE_WERROR)
  add_compile_options(-Werror)
endif()
# gcc 12 (Debian 12's) at -O3, the Release build of scripts/package, reports
# an overlapping copy inside std::string's operator+ wherever a string is
# prefixed ("[" + text): -Wrestrict's false alarm on libstdc++'s own code
# (gcc bugs 105329 and 105651). It is turned off only there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()

# A library or program records only the shared libraries it uses: a static
# library's link line can name more than the objects taken from it need, and
# every library recorded is loaded, at a cost, when a process starts.
add_link_options(LINKER:--as-needed)

if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Installed data, persistent state and so on are found at run time through the
# path table of platform/core; the build tree's data folder is its default
# install prefix so that programs run from the build tree find their data.
set(SUITE_SOURCE_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

# The build tree's run paths name the libraries' folders relative to each
# program ($ORIGIN/...), never by the path the build was configured through:
# the scripts configure through a machine-wide link that a run in another
# clone points elsewhere (scripts/lib/build.sh), and a program must load its
# own build's libraries whichever clone the link names.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# suite_note_build_install_dir(<folder>): the programs of <folder>, run from
# the build, read the sources' installed data (data/install) when no
# variable names an install folder: the file kelvo-install-dir there names
# it relative to the folder (platform/core's path table reads it; nothing
# installs it, so an installed program reads its installed data).
function(suite_note_build_install_dir folder)
  file(RELATIVE_PATH data_dir ${folder} ${CMAKE_SOURCE_DIR}/data/install)
  file(CONFIGURE OUTPUT ${folder}/kelvo-install-dir CONTENT "${data_dir}\n")
  # Only its owner may write it, whatever the umask: the programs ignore it
  # otherwise.
  file(CHMOD ${folder}/kelvo-install-dir PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
suite_note_build_install_dir(${CMAKE_BINARY_DIR}/bin)

# suite_link_into_bin(<target>): every program a person runs is reachable as
# build/bin/<name>. Programs that live elsewhere in the build tree (in an
# application bundle, whose resources they find beside themselves, or in
# their component's folder) get a link there; a program follows a link to its
# own place, so each still finds what lies beside it. The link is relative,
# so it stays inside its own build for the same reason as the run paths.
function(suite_link_into_bin target)
  get_target_property(output_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(output_dir STREQUAL "${CMAKE_BINARY_DIR}/bin")
    return()
  endif()
  if(NOT output_dir)
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  suite_note_build_install_dir(${output_dir})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E create_symlink
            $<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,${CMAKE_BINARY_DIR}/bin>
            ${CMAKE_BINARY_DIR}/bin/$<TARGET_FILE_NAME:${target}>
    VERBATIM)
endfunction()

# The install folder (`cmake --install <build> --component suite`).
include(${CMAKE_CURRENT_LIST_DIR}/SuiteInstall.cmake)

# The folders of the build: the folder table, SUITE_COMPONENTS.
include(${CMAKE_CURRENT_LIST_DIR}/SuiteFolders.cmake)

# Unity builds: every target compiles its source files in batches, so the
# headers they share (the standard library, GoogleTest, libcups, the platform
# headers) are parsed once per batch instead of once per file; that is most
# of the build time. Files go up to thirty-two to a batch: on the two
# processors CI has, fewer and larger batches build fastest (sixteen test
# files and eight other sources to a batch took about a tenth longer), and
# no batch takes much over twenty seconds. A file that cannot share a unit
# with others gets the SKIP_UNITY_BUILD_INCLUSION source property where it is
# listed; file-local names are otherwise kept distinct (a named namespace
# inside the anonymous one). -DSUITE_UNITY=OFF compiles file by file.
option(SUITE_UNITY "Compile source files in batches (unity builds)" ON)
set(CMAKE_UNITY_BUILD ${SUITE_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)

# The standard headers precompiled for the libraries and programs.
include(${CMAKE_CURRENT_LIST_DIR}/SuiteStandardPch.cmake)

# Test programs, fuzz targets and benchmarks.
include(${CMAKE_CURRENT_LIST_DIR}/SuiteTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SuiteFuzz.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SuiteBenchmarks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SuiteQpdf.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SuitePrograms.cmake)
