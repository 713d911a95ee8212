#!/bin/sh
# End to end: the real program under Xvfb with openbox. Starts zelvo, closes
# the consult window's message, waits for the consult window to come up as
# the active window, runs a naming run to its end, copies the high scores and
# reads them back from the clipboard, then closes both windows through the
# window manager, answering the exit prompt with No.
# The main window's class must be the one its menu entry names.
#   e2e_program.sh ZELVO_BINARY SCREENSHOT.png [DESKTOP_ENTRY]
set -u
zelvo=$1
shot=$2
entry=${3:-}
. "$(dirname "$0")/e2e_lib.sh"
fail() { echo "e2e: $*" >&2; exit 1; }

start_xvfb 90 140
start_openbox

# Until the form is painted the program loads neither the web engine nor any
# of Qt's image plug-ins (its own icon is read by the built-in PNG reader).
env -u QT_QPA_PLATFORM ZELVO_QUIT_AFTER=painted LD_DEBUG=files "$zelvo" >"$work/start.log" 2>&1 ||
  fail "a start that ends at the first paint failed: $(tail -n 3 "$work/start.log")"
loaded=$(grep 'dynamically loaded' "$work/start.log" | grep -Ei 'webengine|/imageformats/' | sed 's/.*file=\([^ ]*\).*/\1/')
[ -z "$loaded" ] || fail "loaded before the form was painted: $loaded"
# bench/startup times the start by the moment the program writes there.
grep -Eq '^milestone painted [0-9]+\.[0-9]{9}$' "$work/start.log" || fail "no time written at the first paint"
ZELVO_QUIT_AFTER=started timeout 30 "$zelvo" >"$work/started.log" 2>&1 ||
  fail "a start that ends where the program's code begins failed: $(tail -n 3 "$work/started.log")"
grep -Eq '^milestone started [0-9]+\.[0-9]{9}$' "$work/started.log" || fail "no time written where the program's code begins"

env -u QT_QPA_PLATFORM "$zelvo" >"$work/zelvo.log" 2>&1 &
app=$!
pids="$pids $app"

main=$(wait_window "Zelvo - 宝宝取名软件" 30) || fail "the main window did not appear"
answer_box 60 Return "consult window"
if [ -n "$entry" ]; then
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  xprop -id "$main" WM_CLASS | grep -q "= \".*\", \"$class\"\$" ||
    fail "the window's class is $(xprop -id "$main" WM_CLASS), the menu entry says $class"
fi
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (48 x 48)' || fail "the main window has no 48-pixel icon"
consult=$(wait_window "咨询专家" 30) || fail "the consult window did not appear"
poll 30 is_active "$consult" || fail "the consult window did not become the active window"

# Start: the picture button at (419, 21, 164 x 53) on the page at (4, 6).
bring_forward "$main" || fail "the main window does not stay in front"
xdotool mousemove --window "$main" 505 53 click 1
# A full run takes a few seconds and ends with a message.
answer_box 60 Return "end of run"
sleep 0.5
import -window root "$shot" || fail "no screenshot"

# Copy: the button at (451, 473, 131 x 24); read while the program runs.
bring_forward "$main" || fail "the main window does not stay in front"
xdotool mousemove --window "$main" 520 491 click 1
box=$(wait_window "信息：" 10) || fail "no copy message"
copied=$(xclip -o -selection clipboard 2>/dev/null | iconv -f UTF-8 -t UTF-8)
answer_box 10 Return "copied"
case "$copied" in
  *"李"*"分]"*) ;;
  *) fail "clipboard holds: $copied" ;;
esac
has_crlf "$copied" || fail "lines do not end with CR LF"

# Close both windows; the exit prompt answered with No still closes.
wmctrl -i -c "$main"
answer_box 10 Escape "exit prompt"
sleep 0.5
wmctrl -i -c "$consult"
i=0
while kill -0 "$app" 2>/dev/null && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
kill -0 "$app" 2>/dev/null && fail "the program did not end"
wait "$app"
code=$?
[ "$code" -eq 0 ] || { cat "$work/zelvo.log" >&2; fail "exit code $code"; }
echo "e2e: ok, screenshot $shot"
