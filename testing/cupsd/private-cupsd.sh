#!/usr/bin/env bash
# A private CUPS scheduler for shell-driven tests and the demo (as root).
#
# Sourced, it gives functions; the scheduler is a child of the calling shell:
#   source testing/cupsd/private-cupsd.sh
#   private_cupsd_start [--port]          # exports CUPS_SERVER, PRIVATE_CUPSD_ROOT, ...
#   trap private_cupsd_stop EXIT
#   private_cupsd_install_filter build/cups-programs/kelvo-test-command-filter
#   private_cupsd_add_queue q testing/filters/kelvo-test-command.ppd file:///dev/null
#   ... lp, lpstat, ipptool ...
#   private_cupsd_stop
#
# Run as a command, it leaves the scheduler running for the caller:
#   eval "$(testing/cupsd/private-cupsd.sh start [--port])"
#   testing/cupsd/private-cupsd.sh env  "$PRIVATE_CUPSD_ROOT"   # the same export lines again
#   testing/cupsd/private-cupsd.sh stop "$PRIVATE_CUPSD_ROOT"
#
# Everything lives in one folder under /tmp (mode 0755: cupsd runs filters as
# user lp, which must reach them); the system's CUPS setup is never touched.
# The functions work under "set -euo pipefail".
# With --port the port lies outside the kernel's ephemeral range, and the
# scheduler counts as started only once that port answers and is cupsd's own;
# PRIVATE_CUPSD_PORTS (space-separated) names ports to try first.
# SUITETEST_KEEP=1 keeps the folder after stop, for reading the logs.

_pc_marker=.private-cupsd

_pc_alive() {  # a zombie (exited, not yet reaped) counts as gone
  local pid=$1 state
  [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || return 1
  state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}

_pc_write_config() {  # root port
  local w=$1 port=$2 sb=$1/root/usr/lib/cups
  cat >"$w/conf/cups-files.conf" <<EOF
ServerRoot $w/conf
ServerBin $sb
RequestRoot $w/spool
TempDir $w/spool/tmp
CacheDir $w/cache
StateDir $w/state
AccessLog $w/log/access_log
ErrorLog $w/log/error_log
PageLog $w/log/page_log
Printcap $w/printcap
FileDevice Yes
EOF
  # PRIVATE_CUPSD_SETENV: "NAME=VALUE" lines handed to every filter and backend.
  local pair
  while IFS= read -r pair; do
    [ -n "$pair" ] && echo "SetEnv ${pair%%=*} ${pair#*=}" >>"$w/conf/cups-files.conf"
  done <<<"${PRIVATE_CUPSD_SETENV:-}"
  {
    echo "LogLevel debug"
    # The port first: cupsd opens listeners in this order, so once the socket
    # answers, the port is bound or lost already.
    [ "$port" = 0 ] || echo "Listen 127.0.0.1:$port"
    echo "Listen $w/cups.sock"
    cat <<'EOF'
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
EOF
    # PRIVATE_CUPSD_KEEP_PIN_PRIVATE=1: the PIN of PIN printing stays among
    # the job's private values (the list replaces cupsd's default four, so it
    # names them too); otherwise tests read every job value.
    if [ "${PRIVATE_CUPSD_KEEP_PIN_PRIVATE:-0}" = 1 ]; then
      echo "  JobPrivateAccess default"
      echo "  JobPrivateValues job-name job-originating-host-name job-originating-user-name phone KLVQPINPrintingValue"
    else
      echo "  JobPrivateAccess all"
      echo "  JobPrivateValues none"
    fi
    cat <<'EOF'
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  } >"$w/conf/cupsd.conf"
}

_pc_listen_inodes() {  # port: inodes of sockets listening on 127.0.0.1 or any address
  awk -v p="$(printf '%04X' "$1")" \
    '$4 == "0A" && ($2 == "0100007F:" p || $2 == "00000000:" p) { print $10 }' /proc/net/tcp
}

_pc_pick_port() {  # a port outside the ephemeral range that nothing listens on
  local low high first last port tries
  read -r low high </proc/sys/net/ipv4/ip_local_port_range || { low=32768; high=60999; }
  first=10000 last=$((low - 1))
  if [ $((65535 - high)) -gt $((last - first)) ]; then
    first=$((high + 1 > 10000 ? high + 1 : 10000)) last=65535
  fi
  for tries in $(seq 100); do
    port=$(( first + (RANDOM * 32768 + RANDOM) % (last - first + 1) ))
    [ "$port" != 631 ] && [ -z "$(_pc_listen_inodes "$port")" ] && { echo "$port"; return 0; }
  done
  return 1
}

_pc_owns_port() {  # pid port: whether pid holds the socket listening on the port
  local pid=$1 port=$2 inode fds
  fds=$(ls -l "/proc/$pid/fd" 2>/dev/null) || return 1
  for inode in $(_pc_listen_inodes "$port"); do
    case "$fds" in *"socket:[$inode]"*) return 0 ;; esac
  done
  return 1
}

_pc_now_us() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds, without a fork

_pc_ready() {  # root pid port: every listener asked for answers, the port as cupsd's own
  local w=$1 pid=$2 port=$3
  [ -S "$w/cups.sock" ] && CUPS_SERVER=$w/cups.sock lpstat -r >/dev/null 2>&1 || return 1
  [ "$port" = 0 ] && return 0
  _pc_owns_port "$pid" "$port" && lpstat -h "127.0.0.1:$port" -r >/dev/null 2>&1
}

_pc_exports() {  # root: the export lines for a running scheduler
  local w=$1
  printf 'export PRIVATE_CUPSD_ROOT=%q\n' "$w"
  printf 'export PRIVATE_CUPSD_PID=%q\n' "$(cat "$w/cupsd.pid")"
  printf 'export PRIVATE_CUPSD_PORT=%q\n' "$(cat "$w/port")"
  printf 'export PRIVATE_CUPSD_SERVERBIN=%q\n' "$w/root/usr/lib/cups"
  printf 'export CUPS_SERVER=%q\n' "$w/cups.sock"
}

# private_cupsd_start [--port]: start a scheduler on a Unix socket (and with
# --port also on a free loopback port); exports PRIVATE_CUPSD_ROOT,
# PRIVATE_CUPSD_PID, PRIVATE_CUPSD_PORT (0 without --port),
# PRIVATE_CUPSD_SERVERBIN and CUPS_SERVER.
private_cupsd_start() {
  local want_port=0
  case "${1:-}" in
    --port) want_port=1 ;;
    "") ;;
    *) echo "private_cupsd_start: unknown option $1" >&2; return 2 ;;
  esac
  [ "$(id -u)" = 0 ] || { echo "private_cupsd_start: needs root" >&2; return 1; }
  command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] ||
    { echo "private_cupsd_start: cupsd missing (scripts/install-deps)" >&2; return 1; }

  local w sb f attempt port pid
  w=$(mktemp -d /tmp/kelvo-cupsd-sh.XXXXXX) || return 1
  chmod 755 "$w"
  touch "$w/$_pc_marker"
  sb=$w/root/usr/lib/cups
  mkdir -p "$w"/conf/ppd "$w"/conf/ssl "$w"/spool/tmp "$w"/cache "$w"/state "$w"/log \
           "$w"/output "$sb"/filter "$sb"/backend
  chmod -R 755 "$w"
  chown lp:lp "$w/output" 2>/dev/null || true
  ln -s /usr/lib/cups/daemon "$sb/daemon"
  ln -s /usr/lib/cups/notifier "$sb/notifier"
  # One ln per folder: a program started per file (about seventy) made the
  # start take seconds of processor time.
  local kind links
  for kind in filter backend; do
    links=()
    for f in /usr/lib/cups/"$kind"/*; do
      if [ -e "$f" ]; then links+=("$f"); fi
    done
    if [ "${#links[@]}" -gt 0 ]; then ln -s "${links[@]}" "$sb/$kind/"; fi
  done

  local first_ports=(${PRIVATE_CUPSD_PORTS:-})
  for attempt in 1 2 3 4 5; do
    port=0
    if [ "$want_port" = 1 ]; then
      if [ "$attempt" -le "${#first_ports[@]}" ]; then
        port=${first_ports[$((attempt - 1))]}
      else
        port=$(_pc_pick_port) || break
      fi
    fi
    echo "$port" >"$w/port"
    _pc_write_config "$w" "$port"
    # Own stdout/stderr: a caller's $(...) must not wait for cupsd to close them.
    env -u CUPS_SERVER -u CUPS_SERVERROOT -u CUPS_SERVERBIN \
      /usr/sbin/cupsd -f -c "$w/conf/cupsd.conf" -s "$w/conf/cups-files.conf" \
      </dev/null >"$w/log/cupsd.out" 2>&1 &
    pid=$!
    echo "$pid" >"$w/cupsd.pid"
    # Polls until ready, cupsd gone, or the port lost to another program:
    # not cupsd's 2 s after the socket answered (cupsd binds the port first).
    local i socket_up_at= ready=0
    for i in $(seq 400); do
      _pc_alive "$pid" || break
      if _pc_ready "$w" "$pid" "$port"; then ready=1; break; fi
      if [ -S "$w/cups.sock" ]; then
        [ -n "$socket_up_at" ] || socket_up_at=$(_pc_now_us)
        [ $(( $(_pc_now_us) - socket_up_at )) -gt 2000000 ] && break
      fi
      sleep 0.05
    done
    if [ "$ready" = 1 ] && _pc_alive "$pid"; then
      eval "$(_pc_exports "$w")"
      return 0
    fi
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$w/cups.sock"
    [ "$want_port" = 1 ] || break
  done
  echo "private_cupsd_start: cupsd did not start:" >&2
  tail -20 "$w/log/cupsd.out" "$w/log/error_log" >&2 2>/dev/null
  rm -rf "$w"
  return 1
}

# private_cupsd_stop [root]: stop the scheduler (SIGTERM, SIGKILL after 10 s)
# and remove its folder. Without an argument, the one this shell started.
private_cupsd_stop() {
  local w=${1:-${PRIVATE_CUPSD_ROOT:-}} pid i
  [ -n "$w" ] || return 0
  case "$w" in
    /tmp/kelvo-cupsd-sh.*) ;;
    *) echo "private_cupsd_stop: $w is not a private scheduler folder" >&2; return 1 ;;
  esac
  [ -f "$w/$_pc_marker" ] || { echo "private_cupsd_stop: $w is not a private scheduler folder" >&2; return 1; }
  pid=$(cat "$w/cupsd.pid" 2>/dev/null)
  if _pc_alive "$pid"; then
    # Repeated: a SIGTERM that arrives just before cupsd sleeps waits a second.
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 200); do
      _pc_alive "$pid" || break
      sleep 0.05
      if [ $((i % 2)) = 0 ]; then kill -TERM "$pid" 2>/dev/null || true; fi
    done
    if _pc_alive "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  wait "$pid" 2>/dev/null || true  # reaps it when this shell started it
  if [ "${SUITETEST_KEEP:-0}" = 1 ]; then
    echo "private_cupsd_stop: kept $w" >&2
  else
    rm -rf "$w"
  fi
  if [ "${PRIVATE_CUPSD_ROOT:-}" = "$w" ]; then
    unset PRIVATE_CUPSD_ROOT PRIVATE_CUPSD_PID PRIVATE_CUPSD_PORT PRIVATE_CUPSD_SERVERBIN CUPS_SERVER
  fi
  return 0
}

_pc_install() {  # kind source [name]: root-owned, 0755, as cupsd requires
  local kind=$1 src=$2 name=${3:-$(basename "$2")}
  [ -n "${PRIVATE_CUPSD_ROOT:-}" ] || { echo "no private scheduler running" >&2; return 1; }
  case "$name" in
    ''|.*|-*|*/*) echo "unusable $kind name: $name" >&2; return 1 ;;
  esac
  local target=$PRIVATE_CUPSD_ROOT/root/usr/lib/cups/$kind/$name
  rm -f "$target"
  install -o root -g root -m 0755 "$src" "$target"
}

# private_cupsd_install_filter SOURCE [NAME]; private_cupsd_install_backend SOURCE [SCHEME]
private_cupsd_install_filter() { _pc_install filter "$@"; }
private_cupsd_install_backend() { _pc_install backend "$@"; }

# private_cupsd_add_queue QUEUE PPD DEVICE-URI: an enabled, accepting queue.
private_cupsd_add_queue() {
  local out
  # lpadmin warns that PPD drivers are deprecated; only real errors matter.
  out=$(lpadmin -p "$1" -E -v "$3" -P "$2" 2>&1) ||
    { echo "private_cupsd_add_queue: $out" >&2; return 1; }
}

# private_cupsd_stored_ppd QUEUE: the path of the queue's PPD as the
# scheduler keeps it (where "PPD:" lines of filters land).
private_cupsd_stored_ppd() {
  case "$1" in
    ''|-*|*/*|.*) echo "unusable queue name: $1" >&2; return 1 ;;
  esac
  echo "$PRIVATE_CUPSD_ROOT/conf/ppd/$1.ppd"
}

# Run as a command rather than sourced.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  case "${1:-}" in
    start)
      shift
      private_cupsd_start "$@" >&2 || exit 1
      _pc_exports "$PRIVATE_CUPSD_ROOT"
      ;;
    env)
      [ -n "${2:-}" ] && [ -f "$2/$_pc_marker" ] && [ -f "$2/cupsd.pid" ] ||
        { echo "usage: $0 env ROOT" >&2; exit 2; }
      _pc_exports "$2"
      ;;
    stop)
      [ -n "${2:-}" ] || { echo "usage: $0 stop ROOT" >&2; exit 2; }
      private_cupsd_stop "$2"
      ;;
    *)
      echo "usage: $0 start [--port] | env ROOT | stop ROOT" >&2
      exit 2
      ;;
  esac
fi
