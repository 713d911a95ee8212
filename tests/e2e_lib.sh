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
# -noreset: by default the server resets when its last client leaves, so the
# xdpyinfo that finds it up would leave it refusing the next client for a moment.
# Another program may take the display between the look and the start: ours
# then ends at once, and the next free one is tried.
start_xvfb() {
  for _ in 1 2 3; do
    display=""
    for n in $(seq "$1" "$2"); do
      if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || fail "no free display"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    pids="$pids $xvfb"
    export DISPLAY="$display"
    poll 10 xdpyinfo >/dev/null 2>&1 && sleep 0.2 && kill -0 "$xvfb" 2>/dev/null && return 0
  done
  fail "Xvfb did not come up: $(tail -n 3 "$work/xvfb.log")"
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

# The program's windows, found by name and brought forward with xdotool.
# Waits up to $2 seconds for a window whose name is exactly $1; prints its id.
find_window() {
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$id" ] && echo "$id"
}
wait_window() { poll "$2" find_window "$1"; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Makes $1 the active window and checks that it still is half a second later:
# an activation the program asked for may land after ours.
bring_forward() {
  for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    sleep 0.5
    is_active "$1" && return 0
  done
  return 1
}
# Answers the message box that is up with a key.
answer_box() {
  box=$(wait_window "信息：" "$1") || fail "no message box ($3)"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  sleep 0.3
  xdotool key "$2"
}

# Starts openbox on $DISPLAY, logging to $work/openbox.log, and waits until it
# manages the screen: windows mapped before that are activated differently.
start_openbox() {
  openbox >"$work/openbox.log" 2>&1 &
  pids="$pids $!"
  poll 30 wm_up || fail "openbox did not come up: $(tail -n 3 "$work/openbox.log")"
}
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
