# The compiler cache and the default build's configuration, shared (sourced)
# by scripts/test, scripts/demo and scripts/try, so that all three build the
# same folder with the same options and share every cached object.
#
#   root=$(pwd); source scripts/lib/build.sh
#   suite_compiler_cache                      # sets src, launcher, clang_launcher
#   suite_configure_default build [more cmake options]
#   cmake --build "$src/build"

# suite_compiler_cache: sets src (the path the builds compile the sources
# through), launcher and clang_launcher (CMake options).
#
# The builds compile through ccache. Its cache lives outside the clone, in
# a fixed place (made by install-deps), so a later run on the same machine,
# in this clone or another, reuses what is unchanged. CCACHE_DIR set
# beforehand is kept. Without ccache, or with the cache folder not writable,
# the builds compile directly.
#
# Clones at other paths share results only if their compiler commands and
# sources name the same paths, and CMake's unity sources #include each file
# by its absolute path (which no ccache setting rewrites). So the builds see
# the clone through one fixed link, $checkout_link, which this run points at
# itself and holds, by a lock, until it ends: every clone on the machine
# compiles the same paths. The build folders stay in the clone; their
# programs find the sources through the link, so after the run they work as
# long as the link points at this clone (the next run in another clone moves
# it). A run that finds the link held by another one, or can't make it,
# builds through the clone's own path (compiling more) with the cache's paths
# made relative to the clone (CCACHE_BASEDIR), which still lets the files
# outside unity batches hit. The build folder is left out of the hash
# (CCACHE_NOHASHDIR; the line tables then name the folder of the clone that
# filled the cache). The sloppiness lets results of files compiled with a
# precompiled header be kept (ccache does not cache them otherwise).
suite_compiler_cache() {
  local me
  me=scripts/$(basename "$0")
  launcher=() clang_launcher=()
  src=$root
  export CCACHE_DIR=${CCACHE_DIR:-/var/cache/kelvo-suite/ccache}
  if ! command -v ccache >/dev/null || ! mkdir -p "$CCACHE_DIR" 2>/dev/null || [ ! -w "$CCACHE_DIR" ]; then
    echo "$me: compiling without ccache (none, or $CCACHE_DIR not writable)"
    return 0
  fi
  checkout_link=${CHECKOUT_LINK:-$(dirname "$CCACHE_DIR")/checkout}
  if { exec {checkout_lock}>"$checkout_link.lock"; } 2>/dev/null && flock -n "$checkout_lock" &&
     ln -sfn "$root" "$checkout_link" 2>/dev/null; then
    src=$checkout_link
    unset CCACHE_BASEDIR
    echo "$me: building through $checkout_link (-> $root)"
  else
    echo "$me: $checkout_link is in use by another run or can't be made; building through $root"
    export CCACHE_BASEDIR=$root
  fi
  export CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # clang stamps a precompiled header with its build time, which ccache
  # hashes: without the stamp, the sanitizer build's files that use one hit
  # the cache too (gcc's need nothing).
  clang_launcher=("${launcher[@]}" "-DCMAKE_CXX_FLAGS=-Xclang -fno-pch-timestamp")
  ccache --zero-stats >/dev/null
}

# configure_fresh <build dir>: "--fresh" when the folder was configured
# through another path (the link or the clone's own), which CMake refuses to
# reuse; nothing otherwise.
configure_fresh() {
  local cache=$1/CMakeCache.txt recorded
  [ -f "$cache" ] || return 0
  recorded=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  [ "$recorded" = "$src" ] || echo --fresh
}

# Both of scripts/test's builds link with lld, which takes about half the
# time of the default linker (most of it in the sanitizer build's test and
# fuzz programs; mold measured no faster than lld there).
linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
        -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)

# suite_configure_default <build dir> [cmake options...]: the default
# compiler's build. Line tables only (-g1): backtraces and sanitizer reports
# keep file and line, and compiling takes about a quarter less than full
# debug information. -O1 compiles about a fifth faster than -O2; the
# benchmarks only run once in scripts/test (their figures come from a build
# of one's own, by default at -O2).
suite_configure_default() {
  local dir=$1
  shift
  cmake -S "$src" -B "$src/$dir" $(configure_fresh "$dir") -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSUITE_WERROR=ON "${linker[@]}" "${launcher[@]}" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" "$@" >/dev/null
}
