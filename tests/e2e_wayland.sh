#!/bin/sh
# End to end on Wayland: the real program as a Wayland client of weston.
# First on weston's headless backend, which has no seat: the form shows, with
# its application id, and is pictured (SCREENSHOT-headless.png). Then on its
# X11 backend inside Xvfb, whose seat has a pointer that xdotool moves; the
# scene graph (weston-debug) tells where the windows are. Starts zelvo, closes
# the consult window's message, minimises the consult window, runs a naming
# run to its end, copies the high scores and reads them with wl-paste, then
# closes the main window through its title bar, answering the exit prompt
# with No. Weston passes on no keys from the X11 server, so every step is a click.
#   e2e_wayland.sh ZELVO_BINARY SCREENSHOT.png APP_ID
set -u
zelvo=$1
shot=$2
app_id=$3
rm -f "${shot%.png}-failed.png"
. "$(dirname "$0")/e2e_lib.sh"
# On failure: what weston shows, as a screenshot beside the good one, and its windows.
fail() {
  echo "e2e-wayland: $*" >&2
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    import -window root "${shot%.png}-failed.png" 2>/dev/null
    timeout 5 weston-debug scene-graph 2>/dev/null | grep -A1 'role xdg_toplevel' >&2
  fi
  [ -f "$work/zelvo.log" ] && cat "$work/zelvo.log" >&2
  exit 1
}

start_xvfb 141 190

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Starts weston on the backend $1 (with further options) on the socket $WAYLAND_DISPLAY.
start_weston() {
  backend=$1
  shift
  weston --no-config --backend="$backend" --use-pixman --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug \
    "$@" >"$work/weston-$WAYLAND_DISPLAY.log" 2>&1 &
  weston_pid=$!
  pids="$pids $weston_pid"
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston-$WAYLAND_DISPLAY.log" >&2; fail "weston did not start"; }
  sleep 1
}

# Prints "X1 Y1 X2 Y2 APP_ID" of the topmost window titled exactly $1, if any.
# Outputs sit at (0, 0) in both weston's and the X11 screen's coordinates.
view() {
  timeout 5 weston-debug scene-graph 2>/dev/null | awk -v title="$1" '
    found { gsub(/[(),]/, " "); print $2, $3, $5, $6, id; exit }
    index($0, "role xdg_toplevel") && index($0, "top-level window \047" title "\047 of ") {
      id = $0; sub(/.* of /, "", id); sub(/, 0x[0-9a-f]+\):$/, "", id); found = 1
    }'
}
# Waits up to $2 seconds for the window titled $1; prints its view.
find_view() {
  v=$(view "$1")
  [ -n "$v" ] && echo "$v"
}
wait_view() { poll "$2" find_view "$1"; }
# Waits up to $2 seconds for the window titled $1 to go.
no_view() { [ -z "$(view "$1")" ]; }
wait_gone() { poll "$2" no_view "$1"; }
# Clicks at ($1, $2) on the screen. Qt's title bar buttons take a press only
# where the pointer has been seen first: move, let it arrive, then press.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.3
}
# Clicks at ($2, $3) relative to the top-left corner of the view $1.
click() {
  set -- $1 "$2" "$3"
  click_at "$(( $1 + $6 ))" "$(( $2 + $7 ))"
}
# The client area begins below Qt's own title bar (3 px sides, 30 px top).
click_client() { click "$1" "$(( $2 + 3 ))" "$(( $3 + 30 ))"; }
# Clicks a message box's button, counted from the right (1 = rightmost). A
# window can be listed before it takes input: click again until it goes.
answer_box() {
  box=$(wait_view "信息：" "$1") || fail "no message box ($3)"
  set -- $box "$2"
  for _ in 1 2 3 4 5; do
    sleep 0.3
    click_at "$(( $3 - 55 - ($6 - 1) * 84 ))" "$(( $4 - 28 ))"
    wait_gone "信息：" 2 && return 0
  done
  fail "the message box stayed"
}

# Starts the program on $WAYLAND_DISPLAY and waits for its form, which must
# carry the application id; $1 is added to the failure messages.
start_zelvo() {
  env -u DISPLAY QT_QPA_PLATFORM=wayland "$zelvo" >"$work/zelvo.log" 2>&1 &
  app=$!
  pids="$pids $app"
  main=$(wait_view "Zelvo - 宝宝取名软件" 30) || fail "the main window did not appear$1"
  set -- $main
  [ "$5" = "$app_id" ] || fail "the main window's application id is $5, not $app_id$1"
}

# The headless backend has no seat: no input, no keyboard focus, so the form
# is never activated (the consult window waits for that) and there is no
# clipboard. The form still shows, with its application id; keep a picture.
export WAYLAND_DISPLAY=wayland-zelvo-headless
start_weston headless-backend.so --width=1280 --height=1024
start_zelvo " (headless)"
sleep 1
mkdir "$work/shots"
(cd "$work/shots" && timeout 10 weston-screenshooter) && mv "$work/shots"/*.png "${shot%.png}-headless.png" ||
  fail "no screenshot from the headless backend"
kill "$app" "$weston_pid"
wait "$app" 2>/dev/null

# Weston on its X11 backend, with a seat.
export WAYLAND_DISPLAY=wayland-zelvo
start_weston x11-backend.so --width=1200 --height=960
# Weston follows the X11 pointer only after it has entered its window: start outside.
xdotool mousemove 1270 1010

start_zelvo ""
answer_box 60 1 "consult window"
consult=$(wait_view "咨询专家" 30) || fail "the consult window did not appear"

# The maximised consult window covers the form; its title bar minimises it.
# Its place is read again before each click: on a busy machine the window can
# be listed before it is maximised.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  sleep 0.5
  consult=$(view "咨询专家")
  [ -n "$consult" ] || break
  set -- $consult
  click_at "$(( $3 - 62 ))" "$(( $2 + 15 ))"
  wait_gone "咨询专家" 2 && break
done
[ -z "$(view "咨询专家")" ] || fail "the consult window was not minimised"

# Start: the picture button at (419, 21, 164 x 53) on the page at (4, 6).
main=$(view "Zelvo - 宝宝取名软件")
click_client "$main" 505 53
answer_box 60 1 "end of run"
sleep 0.5
import -window root "$shot" || fail "no screenshot"

# Copy: the button at (451, 473, 131 x 24); read while the program runs.
click_client "$main" 520 491
wait_view "信息：" 10 >/dev/null || fail "no copy message"
copied=$(timeout 5 wl-paste 2>/dev/null | iconv -f UTF-8 -t UTF-8)
answer_box 10 1 "copied"
case "$copied" in
  *"李"*"分]"*) ;;
  *) fail "the clipboard holds: $copied" ;;
esac
has_crlf "$copied" || fail "lines do not end with CR LF"

# Close through the title bar; No on the exit prompt still closes.
set -- $main
click_at "$(( $3 - 18 ))" "$(( $2 + 15 ))"
answer_box 10 1 "exit prompt"
wait_gone "Zelvo - 宝宝取名软件" 10 || fail "the main window did not close"
kill -0 "$app" 2>/dev/null || fail "the program ended with the consult window still open"
echo "e2e-wayland: ok, screenshot $shot"
