#!/usr/bin/env bash
# Runs every program of the build with --help and checks that each answers
# the way a person expects: exit status 0, nothing on standard error, and on
# standard output a first line "usage: NAME ..." that names the program by
# the name it is run as (its base name, not the build folder it lies in).
#
# usage: every_program_answers_help.sh LIST-FILE
# LIST-FILE is written by the build (suite_write_program_list in
# cmake/SuitePrograms.cmake): one "<target>|<program path>" per line.
set -uo pipefail

list=${1:?usage: every_program_answers_help.sh LIST-FILE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
checked=0
while IFS='|' read -r target program; do
  [ -n "$target" ] || continue
  name=$(basename "$program")
  if [ ! -x "$program" ]; then
    echo "FAIL $target: $program is not built"
    failures=$((failures + 1))
    continue
  fi
  # No display and no input: --help must answer before a program opens a
  # window, talks to a scheduler or reads a job.
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" --help \
    </dev/null >"$work/out" 2>"$work/err"
  status=$?
  first=$(head -n 1 "$work/out")
  problems=()
  [ "$status" -eq 0 ] || problems+=("exit status $status")
  [ -s "$work/err" ] && problems+=("standard error: $(head -c 200 "$work/err")")
  case "$first" in
    "usage: $name "* | "usage: $name" | "usage: \"$name\""*) ;;
    *) problems+=("first line of standard output: '$first'") ;;
  esac
  if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL $target ($name):"
    printf '  %s\n' "${problems[@]}"
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
done <"$list"

echo "$checked programs checked, $failures failed"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
