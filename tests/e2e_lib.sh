# Shared by the end-to-end scripts; sourced, not run.

# A scratch directory ($work) and the processes to end ($pids), both gone
# when the script exits.
work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# No session bus here. Without an address, libdbus forks dbus-launch from the
# program's D-Bus thread, and in the sanitizer build that child can block on
# the allocator's lock before it execs, leaving the program's start hung. An
# address where nothing listens fails at once, as on a desktop without a bus.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# Starts Xvfb on the first free display between $1 and $2, logging to
# $work/xvfb.log, adds it to $pids and exports DISPLAY once it answers.
start_xvfb() {
  display=""
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || fail "no free display"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids="$pids $!"
  export DISPLAY="$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# Runs the command given after $1 every tenth of a second until it succeeds,
# for at most $1 seconds (and the time the command takes). Fails if it never does.
poll() {
  poll_tenths=$(( $1 * 10 ))
  shift
  while [ "$poll_tenths" -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    poll_tenths=$(( poll_tenths - 1 ))
  done
  return 1
}

# True when $1 holds a CR LF pair. Bytes are compared whole: od -c puts 16 to
# a line, and a pair split over two of them would not be seen.
has_crlf() {
  printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' '  ' | grep -q ' 0d 0a'
}
