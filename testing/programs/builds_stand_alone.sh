#!/usr/bin/env bash
# Two clones of the sources, built one after the other as the scripts build
# (scripts/lib/build.sh: through the compiler cache and the link that each
# run points at its own clone). Once the second clone's build has taken the
# link, the first clone's program still loads the first clone's libraries
# (readelf, and ldd on the program itself: ldd takes $ORIGIN from the path
# it is given, a running program from its real place), its build/bin link
# and its data file resolve inside the first clone, and it runs; the second build compiles nothing that the
# first one compiled (the cache hits across clones). The builds are
# restricted to Vercheck and the platform core it links, to keep it short.
#
# usage: builds_stand_alone.sh SOURCE-DIR
# The link and the compiler cache are the test's own, below a temporary
# folder: the machine's are never touched.
set -uo pipefail

source_dir=$(realpath "${1:?usage: builds_stand_alone.sh SOURCE-DIR}")
work=$(mktemp -d /tmp/kelvo-two-clones.XXXXXX)
trap '[ "${SUITETEST_KEEP:-0}" = 1 ] || rm -rf "$work"' EXIT
export CHECKOUT_LINK=$work/checkout CCACHE_DIR=$work/ccache
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# copy_sources FOLDER: the sources as they are in the working tree (what
# git tracks or would track), without any build.
copy_sources() {
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
     tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$1"
}

# build_clone FOLDER: Vercheck built the way scripts/try builds.
build_clone() {
  (
    cd "$1" || exit 1
    root=$(pwd)
    # shellcheck source=../../scripts/lib/build.sh
    source scripts/lib/build.sh
    suite_compiler_cache
    suite_configure_default build -DSUITE_COMPONENTS=vercheck -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF &&
      cmake --build "$src/build" -j"${JOBS:-$(nproc)}" --target Vercheck
  ) >"$1.log" 2>&1 || { cat "$1.log" >&2; return 1; }
}


first=$work/first second=$work/second
copy_sources "$first"
copy_sources "$second"
build_clone "$first" || { echo "FAIL: the first clone does not build" >&2; exit 1; }
ccache --zero-stats >/dev/null
build_clone "$second" || { echo "FAIL: the second clone does not build" >&2; exit 1; }
[ "$(readlink "$CHECKOUT_LINK")" = "$second" ] || fail "the second build did not go through the link"
compiled=$(ccache --print-stats | awk -F'\t' '$1 == "cache_miss" { print $2 }')
[ "${compiled:-0}" = 0 ] || fail "the second clone compiled $compiled files again (no cache hit across clones)"

# The first clone's program, after the link moved to the second clone.
link=$first/build/bin/Vercheck
program=$(realpath "$link")
case $program in "$first"/build/*) ;; *) fail "build/bin/Vercheck leads to $program, outside the first clone's build" ;; esac
data=$(realpath "$first/build/bin/$(cat "$first/build/bin/kelvo-install-dir" 2>/dev/null)" 2>/dev/null)
[ "$data" = "$first/data/install" ] || fail "build/bin/kelvo-install-dir names '$data', not the first clone's data/install"
runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
IFS=: read -ra entries <<<"$runpath"
[ -n "$runpath" ] || fail "Vercheck has no run path: $(readelf -d "$program")"
for entry in "${entries[@]}"; do
  case $entry in
    '' | '$ORIGIN'*) ;;  # empty: CMake's room for the install's run path
    *) case $(realpath -m -- "$entry") in "$first"/*) ;; *) fail "Vercheck's run path $runpath names '$entry', outside the first clone" ;; esac ;;
  esac
done
loaded=$(ldd "$program" | awk '$1 ~ /^libkelvo/ { print $3 }')
[ -n "$loaded" ] || fail "ldd lists none of the suite's libraries for Vercheck: $(ldd "$program")"
for library in $loaded; do
  case $(realpath "$library") in "$first"/build/*) ;; *) fail "Vercheck loads $library, not the first clone's" ;; esac
done
answer=$("$link" 1.9 1.10 2>&1) || fail "the first clone's Vercheck fails: $answer"
[ "$answer" = -1 ] || fail "the first clone's Vercheck 1.9 1.10 printed '$answer', not -1"

[ "$failures" = 0 ] && echo "each clone's build stands on its own"
exit $((failures > 0))
