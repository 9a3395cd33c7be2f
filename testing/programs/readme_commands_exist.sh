#!/usr/bin/env bash
# Checks that the commands the manuals show can be run from a build: in each
# README's shell code blocks (```sh), a command that names a program of the
# build by its bare name must find it in build/bin, a command given as a
# path into the build folder must find that file, and one given as a path
# into the sources (scripts/...) must find that file. Other commands (lp,
# lpadmin, cmake...) belong to the system and are not checked.
#
# usage: readme_commands_exist.sh SOURCE-DIR BUILD-DIR LIST-FILE
# LIST-FILE is the build's list of programs (cmake/SuitePrograms.cmake):
# one "<target>|<program path>" per line.
set -uo pipefail

source_dir=${1:?usage: readme_commands_exist.sh SOURCE-DIR BUILD-DIR LIST-FILE}
build_dir=${2:?usage: readme_commands_exist.sh SOURCE-DIR BUILD-DIR LIST-FILE}
list=${3:?usage: readme_commands_exist.sh SOURCE-DIR BUILD-DIR LIST-FILE}

declare -A program
while IFS='|' read -r _ path; do
  [ -n "$path" ] && program[$(basename "$path")]=1
done <"$list"

failures=0 checked=0
# check FILE LINE-NUMBER COMMAND-WORD
check() {
  local file=$1 number=$2 word=$3 where=
  case $word in
    build/*) where=$build_dir/${word#build/} ;;
    scripts/* | testing/* | fuzz/* | bench/*) where=$source_dir/$word ;;
    *) [ -n "${program[$word]:-}" ] && where=$build_dir/bin/$word ;;
  esac
  [ -n "$where" ] || return 0
  checked=$((checked + 1))
  if [ ! -e "$where" ]; then
    echo "FAIL ${file#"$source_dir"/}:$number: \"$word\" is not in the build (looked for $where)"
    failures=$((failures + 1))
  fi
}

while IFS= read -r readme; do
  in_block=0 number=0 previous=
  while IFS= read -r line; do
    number=$((number + 1))
    case $line in
      '```sh'*) in_block=1; continue ;;
      '```'*) in_block=0; continue ;;
    esac
    [ "$in_block" = 1 ] || continue
    # A continued line, a comment or an empty line starts no command.
    [[ $previous == *\\ ]] && { previous=$line; continue; }
    previous=$line
    read -r -a words <<<"${line%%#*}"
    # Skip variable assignments, "sudo", "eval" and "(" before the command.
    local_index=0
    while [ "$local_index" -lt "${#words[@]}" ]; do
      case ${words[$local_index]} in
        *=* | sudo | eval | '(' | '$' | env | taskset | '-c' | [0-9],[0-9] | nice) local_index=$((local_index + 1)) ;;
        *) break ;;
      esac
    done
    [ "$local_index" -lt "${#words[@]}" ] || continue
    check "$readme" "$number" "${words[$local_index]}"
  done <"$readme"
  previous=
done < <(find "$source_dir" -name README.md -not -path "$source_dir/build*" -not -path '*/.git/*' | sort)

echo "$checked commands checked, $failures not found"
[ "$failures" -eq 0 ]
