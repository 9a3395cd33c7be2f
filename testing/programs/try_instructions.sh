#!/usr/bin/env bash
# What the README's quick start and scripts/try's printed instructions tell
# a person to type, run as printed against a running try-out, each command
# with its effect checked:
#   scripts/try                 the instructions appear, five queues run
#   eval "$(scripts/try --env)" the shell reaches the try-out's scheduler
#   lpstat -p -d                lists the five queues, kelvo-611 the default
#   lp -d ... FILE              the queue's simulated printer receives print data
#   lpoptions -p kelvo-611 -l   lists the queue's options
#   build/bin/kelvo-print ...   the print dialog's window appears (the preview
#                               line's box and Print are done as the dialog
#                               does them, through pde-host: the preview's
#                               window appears, run from the try's install)
#   build/bin/Caretaker [...]   the utility's window appears
#   ... build/bin/Pagearranger  the free layout's window appears
#   scripts/try --control ...   the printer's ink level or power changes
#   tail -f .../sim.log         shows the printer's log
#   scripts/try --stop          the try-out ends: its scheduler, its printers,
#                               the preview it caused to start, its folder and
#                               the PPD copies the programs kept
# A printed command the test does not know fails it, so the instructions
# and this test cannot drift apart. The windows appear on an X server of
# the test's own; every wait is for an event (a line of output, a window
# mapped on the X server, a line in a log) with a deadline.
#
# usage: try_instructions.sh SOURCE-DIR BUILD-DIR
# (as root, as scripts/try runs; the build must hold what scripts/try
# builds). The compiler cache, its link, the try-out's folder and the home
# folder are the test's own.
set -uo pipefail

source_dir=$(realpath "${1:?usage: try_instructions.sh SOURCE-DIR BUILD-DIR}")
build_dir=$(realpath "${2:?usage: try_instructions.sh SOURCE-DIR BUILD-DIR}")
[ "$(id -u)" = 0 ] || { echo "SKIP: scripts/try runs as root"; exit 77; }
cd "$source_dir" || exit 1

work=$(mktemp -d /tmp/kelvo-try-test.XXXXXX)
chmod 755 "$work"
export KELVO_TRY_DIR=$work/try CHECKOUT_LINK=$work/checkout CCACHE_DIR=$work/ccache
BUILD_DIR=$(realpath --relative-to="$source_dir" "$build_dir")
export BUILD_DIR JOBS=${JOBS:-2}
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CACHE_HOME KELVO_ROOT KELVO_INSTALL_DIR CUPS_SERVER DISPLAY
mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
ppd_copies=$HOME/.cache/kelvo/ppd

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
say() { echo "-- $*"; }
try_pid='' xvfb_pid='' xev_pid='' started=()
finish() {
  local pid
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  [ -z "$try_pid" ] || { kill -TERM "$try_pid" 2>/dev/null; wait "$try_pid" 2>/dev/null; }
  [ -z "$xev_pid" ] || kill "$xev_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  [ "${SUITETEST_KEEP:-0}" = 1 ] || rm -rf "$work"
}
trap finish EXIT

# --- the X server and a watch of the windows it maps -------------------------
mkfifo "$work/displayfd" "$work/xev"
exec 4<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 -u 4 display || { echo "FAIL: Xvfb did not report a display" >&2; exit 1; }
exec 4<&-
export DISPLAY=:$display
# Every window mapped on the screen, as the X server reports it.
xev -root -event substructure >"$work/xev" 2>/dev/null &
xev_pid=$!
exec 5<"$work/xev"

# wait_for_window PROGRAM SECONDS: until a window of a process running
# PROGRAM (its real path) is mapped; prints that process's ID.
wait_for_window() {
  local want line window pid deadline=$((SECONDS + $2))
  want=$(realpath "$1")
  while [ "$SECONDS" -lt "$deadline" ]; do
    IFS= read -r -t $((deadline - SECONDS)) line <&5 || return 1
    case $line in *"MapNotify event"*) ;; *) continue ;; esac
    IFS= read -r -t 5 line <&5 || return 1
    window=$(sed -n 's/.*window \(0x[0-9a-f]*\).*/\1/p' <<<"$line")
    [ -n "$window" ] || continue
    pid=$(xprop -id "$window" _NET_WM_PID 2>/dev/null | sed -n 's/.*= \([0-9]*\)$/\1/p')
    [ -n "$pid" ] || continue
    if [ "$(realpath "/proc/$pid/exe" 2>/dev/null)" = "$want" ]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

# --- scripts/try, as the README's quick start gives it ---------------------
quick_start=$(sed -n '/^## Quick start/,/^## /p' README.md | sed -n '/^```sh/,/^```/p' |
              grep -E '^scripts/try( |$)' | sed 's/ *#.*//')
[ "$quick_start" = scripts/try ] || fail "the README's quick start gives '$quick_start', not scripts/try"
say "scripts/try"
mkfifo "$work/try.fifo"
scripts/try >"$work/try.fifo" 2>&1 &
try_pid=$!
exec 6<"$work/try.fifo"
: >"$work/try.out"
# Everything it says, kept, so that it never waits for a reader.
instructions_done=0
while IFS= read -r -t 900 line <&6; do
  echo "$line" >>"$work/try.out"
  case $line in "Stop everything"*) instructions_done=1; break ;; esac
done
if [ "$instructions_done" != 1 ]; then
  cat "$work/try.out" >&2
  echo "FAIL: scripts/try printed no instructions" >&2
  exit 1
fi
cat <&6 >>"$work/try.out" &
started+=($!)

# The printed commands, in their order: the indented lines of the
# instructions from "In another terminal" on (above it, the queues are
# listed), a line ending in && joined with the next, comments dropped.
commands=()
pending='' reached=0
while IFS= read -r line; do
  case $line in "In another terminal"*) reached=1 ;; esac
  [ "$reached" = 1 ] || continue
  case $line in "  "*[![:space:]]*) ;; *) [ -z "$pending" ] || { commands+=("$pending"); pending=''; }; continue ;; esac
  line=$(sed -e 's/^ *//' -e 's/ \{2,\}#.*$//' -e 's/ *$//' <<<"$line")
  [ -n "$line" ] || continue
  case $line in
    "#"*) continue ;;                       # a comment line continuing the one above
    *"&&") pending+="$line " ;;
    *) commands+=("$pending$line"); pending='' ;;
  esac
done <"$KELVO_TRY_DIR/instructions"
[ "${#commands[@]}" -ge 10 ] || fail "only ${#commands[@]} commands in the instructions: $(cat "$KELVO_TRY_DIR/instructions")"

# log_shows FILE FROM PATTERN SECONDS: whether a line of FILE from line
# FROM on, one written later too, matches (tail -F wakes on each write; the
# pipeline's status is grep's, whatever ends tail).
log_shows() {
  timeout "$4" tail -n +"$2" -F "$1" 2>/dev/null | grep -q -m1 -- "$3"
  [ "${PIPESTATUS[1]}" = 0 ]
}

bus_entry() { grep -l "^model=$1\$" "$KELVO_TRY_DIR"/bus/*.printer | head -1; }
# printer_get MODEL PATH: the simulated printer's value, asked on its own
# control link (at the address and port of its bus file).
printer_get() {
  local entry address svc reply
  entry=$(bus_entry "$1")
  address=$(sed -n 's/^address=//p' "$entry") svc=$(sed -n 's/^svc=//p' "$entry")
  exec 7<>"/dev/tcp/$address/$svc" || return 1
  printf 'CTL\nGET %s\n' "$2" >&7
  read -r -t 5 reply <&7 && read -r -t 5 reply <&7
  exec 7>&-
  echo "$reply"
}

# run_gui COMMAND PROGRAM: the command in the background; its program's
# window must appear; then the program is ended.
run_gui() {
  local pid
  (eval "$1") >>"$work/gui.out" 2>&1 &
  started+=($!)
  if pid=$(wait_for_window "$2" 120); then
    kill -TERM "$pid" 2>/dev/null
  else
    fail "'$1' showed no window of $(basename "$2") ($(tail -5 "$work/gui.out"))"
  fi
}

sample=$KELVO_TRY_DIR/sample.pdf
gui_shown=0
for command in "${commands[@]}"; do
  say "$command"
  case $command in
    'eval "$(scripts/try --env)"'*)
      eval "$(scripts/try --env)" || fail "scripts/try --env failed"
      [ -n "${CUPS_SERVER:-}" ] && [ -n "${KELVO_INSTALL_DIR:-}" ] || fail "--env set no CUPS_SERVER or KELVO_INSTALL_DIR"
      ;;
    "lpstat -p -d")
      out=$(eval "$command" 2>&1) || fail "$command: $out"
      for model in 611 650 352 405 462; do
        grep -q "^printer kelvo-$model " <<<"$out" || fail "$command lists no kelvo-$model: $out"
      done
      grep -q "destination: kelvo-611$" <<<"$out" || fail "$command names no default kelvo-611: $out"
      ;;
    "lp -d kelvo-"*)
      model=$(sed -n 's/^lp -d kelvo-\([0-9]*\) .*/\1/p' <<<"$command")
      log=$KELVO_TRY_DIR/printers/$model/sim.log
      lines=$(wc -l <"$log" 2>/dev/null || echo 0)
      out=$(eval "$command" 2>&1) || fail "$command: $out"
      # The log's lines written after the job was submitted.
      log_shows "$log" $((lines + 1)) 'ev=print-data' 180 ||
        fail "$command: no print data reached model $model's printer ($out)"
      ;;
    "lpoptions -p kelvo-611 -l")
      out=$(eval "$command" 2>&1) || fail "$command: $out"
      grep -q '^PageSize/.*:' <<<"$out" || fail "$command lists no page sizes: $out"
      ;;
    "$BUILD_DIR/bin/kelvo-print "*)
      run_gui "$command" "$build_dir/bin/kelvo-print"
      gui_shown=$((gui_shown + 1))
      ;;
    "$BUILD_DIR/bin/Caretaker"*)
      run_gui "$command" "$build_dir/bin/Caretaker"
      gui_shown=$((gui_shown + 1))
      ;;
    "mkdir "*"$BUILD_DIR/bin/Pagearranger "*)
      run_gui "$command" "$build_dir/bin/Pagearranger"
      gui_shown=$((gui_shown + 1))
      ;;
    'scripts/try --control '*)
      out=$(eval "$command" 2>&1) || fail "$command: $out"
      case $command in
        *'611 "SET ink.K.level 0"') [ "$(printer_get 611 ink.K.level)" = "OK 0" ] || fail "$command: the level is not 0" ;;
        *'611 "SET ink.K.level 80"') [ "$(printer_get 611 ink.K.level)" = "OK 80" ] || fail "$command: the level is not 80" ;;
        *'405 "POWER off"')
          grep -q 'ev=power mode="\{0,1\}off' "$KELVO_TRY_DIR/printers/405/sim.log" || fail "$command: the printer did not go off"
          scripts/try --control 405 "POWER on" >/dev/null || fail "POWER on after $command"
          ;;
        *) fail "a control line the test does not know: $command" ;;
      esac
      ;;
    "tail -f "*)
      timeout 10 bash -c "$command" 2>&1 | grep -q -m1 'ev='
      [ "${PIPESTATUS[1]}" = 0 ] || fail "$command shows no log line"
      ;;
    *) fail "a printed command the test does not check: $command" ;;
  esac
done
[ "$gui_shown" -ge 5 ] || fail "only $gui_shown of the printed programs' windows were tried"

# The preview line's "tick the preview box and Print", as the dialog does it:
# the preview starts from the try-out's install folder.
say "the dialog's preview box and Print (pde-host)"
"$build_dir/bin/pde-host" --queue kelvo-611 --do "click printPreviewCheckbox" --print \
  --submit "$sample" --answers 1000,1000,1000 >"$work/pde.out" 2>&1 &
started+=($!)
preview=$KELVO_TRY_DIR/install/QKPrinter/Utilities/Proofsheet.app/Contents/Linux/Proofsheet
preview_pid=$(wait_for_window "$preview" 120) ||
  fail "the preview did not start from the install folder ($(tail -5 "$work/pde.out"))"
[ -n "$(ls -A "$ppd_copies" 2>/dev/null)" ] || fail "no program kept a PPD copy in $ppd_copies"

say "scripts/try --stop"
grep -q '^Stop everything: .*scripts/try --stop' "$work/try.out" || fail "the instructions do not give scripts/try --stop"
scripts/try --stop || fail "scripts/try --stop failed"
timeout 30 tail --pid="$try_pid" -f /dev/null || fail "the try-out did not end"
wait "$try_pid" 2>/dev/null
try_pid=''
[ ! -e "$KELVO_TRY_DIR" ] || fail "the try-out's folder is still there"
if [ -n "${preview_pid:-}" ]; then
  timeout 10 tail --pid="$preview_pid" -f /dev/null || fail "the preview the dialog started still runs"
fi
for exe in /proc/[0-9]*/exe; do
  case $(readlink "$exe" 2>/dev/null) in "$KELVO_TRY_DIR"/*) fail "$(readlink "$exe") still runs" ;; esac
done
leftover=$(ls "$ppd_copies" 2>/dev/null | grep '^kelvo-')
[ -z "$leftover" ] || fail "PPD copies of the try-out's queues are left: $leftover"

[ "$failures" = 0 ] && echo "every printed command did what it says"
exit $((failures > 0))
