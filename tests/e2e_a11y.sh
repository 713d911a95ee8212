#!/bin/sh
# The accessibility walk: the real program under Xvfb and openbox, in a
# private session bus where the accessibility bus is started on demand;
# a11y_walk.py starts it with Qt's accessibility on and reads its tree over
# AT-SPI. Exits 77 (skipped) where the bus or the Python bindings are missing.
#   e2e_a11y.sh ZELVO_BINARY
set -u
zelvo=$1
here=$(dirname "$0")
. "$here/e2e_lib.sh"
fail() { echo "a11y: $*" >&2; exit 1; }
skip() { echo "a11y: skipped: $*"; exit 77; }

python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "no at-spi-bus-launcher (at-spi2-core)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null ||
  skip "no AT-SPI bindings for Python (python3-gi, gir1.2-atspi-2.0)"

start_xvfb 141 190
start_openbox

# Inside the private bus: the walk, which starts the program.
cat >"$work/session.sh" <<'INNER'
#!/bin/sh
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
sleep 0.5
"$python" "$here/a11y_walk.py" "$zelvo" "$work/zelvo.log"
code=$?
kill "$bus" 2>/dev/null
exit $code
INNER
export zelvo here python launcher work
unset DBUS_SESSION_BUS_ADDRESS
env -u QT_QPA_PLATFORM dbus-run-session -- sh "$work/session.sh" || {
  tail -n 20 "$work/zelvo.log" >&2
  fail "the walk failed"
}
