#!/bin/bash
# private_polkit.sh WORK POLICY RULES COMMAND...
#
# Runs COMMAND with a system bus and a polkitd of its own, for tests of the
# real pkexec: pkexec is set-user-ID and reaches polkitd only through the
# system bus at its fixed place, so the caller starts this script in a new
# mount namespace (unshare -m), where WORK's folders are mounted over
#   /run/dbus                        the private bus's socket
#   /usr/share/polkit-1/actions      the system's actions and POLICY
#   /etc/polkit-1/rules.d            RULES only (the test's own decision)
#   /var/lib                         an overlay whose changes land in WORK/varlib
# Nothing outside the namespace sees them. Answers COMMAND's exit status.
set -euo pipefail
work=$1 policy=$2 rules=$3
shift 3
mount --make-rprivate /
mkdir -p "$work"/{run-dbus,actions,rules,varlib,overlay-work}
cp /usr/share/polkit-1/actions/* "$work/actions/"
cp "$policy" "$work/actions/"
cp "$rules" "$work/rules/50-test.rules"
chmod 755 "$work/rules" && chmod 644 "$work/rules/50-test.rules"
mount --bind "$work/run-dbus" /run/dbus
mount --bind "$work/actions" /usr/share/polkit-1/actions
mount --bind "$work/rules" /etc/polkit-1/rules.d
mount -t overlay overlay \
  -o "lowerdir=/var/lib,upperdir=$work/varlib,workdir=$work/overlay-work" /var/lib
cat >"$work/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
bus=$(dbus-daemon --config-file="$work/bus.conf" --fork --print-pid)
/usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
polkitd=$!
stop() { kill "$polkitd" "$bus" 2>/dev/null || true; }
trap stop EXIT
gdbus wait --system --timeout 20 org.freedesktop.PolicyKit1
status=0
"$@" || status=$?
exit "$status"
