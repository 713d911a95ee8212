#!/bin/sh
# End to end through a real input method: ibus with an ibus-table engine, or
# fcitx5 with a table through its Qt 6 frontend, each built from a two-entry
# table, on a private session bus with a scratch HOME, under Xvfb with openbox.
# Types 王 into the surname box and 明 into the fixed-character box, types
# letters into the digits-only threshold box (its text selected), which takes
# no input method and keeps 98; then runs, copies the high scores and checks
# that every copied line begins 王明.
#   e2e_input_method.sh ibus|fcitx5 ZELVO_BINARY
set -u
method=$1
zelvo=$2
# The private bus starts in the scratch HOME, so that a service it starts
# on demand reads and writes nothing of the user's.
if [ -z "${ZELVO_E2E_SCRATCH:-}" ]; then
  scratch=$(mktemp -d)
  mkdir -p "$scratch/home/.config" "$scratch/home/.local/share" "$scratch/home/.cache" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  exec env ZELVO_E2E_SCRATCH="$scratch" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
    XDG_DATA_HOME="$scratch/home/.local/share" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" GSETTINGS_BACKEND=memory \
    dbus-run-session -- "$0" "$@"
fi
bus=$DBUS_SESSION_BUS_ADDRESS
. "$(dirname "$0")/e2e_lib.sh"
export DBUS_SESSION_BUS_ADDRESS="$bus"
# The daemons write their settings as they end: the scratch HOME goes once
# they have (or after ten seconds).
all_ended() {
  for p in $pids; do
    case "$(ps -o stat= -p "$p" 2>/dev/null)" in "" | Z*) ;; *) return 1 ;; esac
  done
}
finish() {
  cleanup
  poll 10 all_ended
  rm -rf "$ZELVO_E2E_SCRATCH"
}
trap finish EXIT
fail() {
  echo "e2e ($method): $*" >&2
  for log in "$work"/*.log; do echo "--- $log" >&2; tail -n 15 "$log" >&2; done
  exit 1
}
started=$(date +%s.%N)

# Settings (GSETTINGS_BACKEND=memory above) live in memory for the run.
unset XMODIFIERS GTK_IM_MODULE QT_IM_MODULES

start_xvfb 191 240
# A window mapped before the window manager is up may stay unmapped.
start_openbox

# The method, its table and its daemon; $ready is a command that succeeds once
# the method composes in the focused box.
case "$method" in
  ibus)
    # ibus-table lists tables from XDG_DATA_HOME but opens them from ~/.ibus.
    mkdir -p "$HOME/.ibus/byo-tables" "$XDG_DATA_HOME/ibus-table"
    ln -s "$HOME/.ibus/byo-tables" "$XDG_DATA_HOME/ibus-table/byo-tables"
    cat >"$work/zelvotest.txt" <<'EOF'
SCIM_Generic_Table_Phrase_Library_TEXT
VERSION_1_0
BEGIN_DEFINITION
UUID = 6f1b2c7e-3d5a-4e8b-9c0d-2a7f4e6b1d35
SERIAL_NUMBER = 20261213
ICON = ibus-table.svg
SYMBOL = 试
NAME = Zelvo test
LANGUAGES = zh_CN
STATUS_PROMPT = CN
VALID_INPUT_CHARS = abcdefghijklmnopqrstuvwxyz
LAYOUT = us
MAX_KEY_LENGTH = 4
AUTO_COMMIT = FALSE
AUTO_SELECT = FALSE
DEF_FULL_WIDTH_PUNCT = TRUE
DEF_FULL_WIDTH_LETTER = FALSE
USER_CAN_DEFINE_PHRASE = FALSE
PINYIN_MODE = FALSE
DYNAMIC_ADJUST = FALSE
SELECT_KEYS = 1,2,3,4,5,6,7,8,9
END_DEFINITION
BEGIN_TABLE
wang	王	100
ming	明	100
END_TABLE
EOF
    ibus-table-createdb -n "$HOME/.ibus/byo-tables/zelvotest.db" -s "$work/zelvotest.txt" >"$work/table.log" 2>&1 ||
      fail "ibus-table-createdb failed"
    export IBUS_ADDRESS="unix:path=$work/ibus-socket"
    ibus-daemon --address="$IBUS_ADDRESS" --panel=disable --emoji-extension=disable --cache=none --verbose \
      >"$work/ibus.log" 2>&1 &
    pids="$pids $!"
    export QT_IM_MODULE=ibus
    select_engine() { ibus engine table:zelvotest >/dev/null 2>&1 && [ "$(ibus engine 2>/dev/null)" = table:zelvotest ]; }
    poll 60 select_engine || fail "ibus does not take the table engine"
    ready() { :; }
    ;;
  fcitx5)
    printf 'KeyCode=abcdefghijklmnopqrstuvwxyz\nLength=4\n[Data]\nwang 王\nming 明\n' >"$work/zelvotest.txt"
    mkdir -p "$XDG_DATA_HOME/fcitx5/inputmethod" "$XDG_CONFIG_HOME/fcitx5"
    libime_tabledict "$work/zelvotest.txt" "$XDG_DATA_HOME/fcitx5/zelvotest.main.dict" >"$work/table.log" 2>&1 ||
      fail "libime_tabledict failed"
    cat >"$XDG_DATA_HOME/fcitx5/inputmethod/zelvotest.conf" <<EOF
[InputMethod]
Name=Zelvo test
Icon=fcitx-table
Label=试
LangCode=zh_CN
Addon=table

[Table]
File=$XDG_DATA_HOME/fcitx5/zelvotest.main.dict
AutoSelect=False
OrderPolicy=No
EOF
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=zelvotest

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=zelvotest
Layout=

[GroupOrder]
0=Default
EOF
    fcitx5 -D --verbose='*=4' >"$work/fcitx5.log" 2>&1 &
    pids="$pids $!"
    export QT_IM_MODULE=fcitx
    # Asked through the bus itself: fcitx5-remote would have the bus start
    # a second fcitx5 while the first is still coming up.
    fcitx_up() {
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
    }
    # It answers once its add-ons are loaded.
    poll 60 fcitx_up || fail "fcitx5 does not come up"
    poll 60 fcitx5-remote >/dev/null 2>&1 || fail "fcitx5 does not answer"
    # Switched on for the focused box (each box may hold its own state).
    ready() { fcitx5-remote -s zelvotest 2>/dev/null && [ "$(fcitx5-remote -n 2>/dev/null)" = zelvotest ]; }
    ;;
  *) fail "unknown method $method" ;;
esac
methodup=$(date +%s.%N)

env -u QT_QPA_PLATFORM "$zelvo" >"$work/zelvo.log" 2>&1 &
app=$!
pids="$pids $app"
main=$(wait_window "Zelvo - 宝宝取名软件" 60) || fail "the main window did not appear"
answer_box 60 Return "consult window"
consult=$(wait_window "咨询专家" 60) || fail "the consult window did not appear"
poll 60 is_active "$consult" || fail "the consult window did not become the active window"
bring_forward "$main" || fail "the main window does not stay in front"

# The text of the box at ($1, $2) in the window, through its own copy; "-"
# when it copies nothing, as an empty box does.
box_text() {
  printf '%s' - | xclip -selection clipboard >/dev/null 2>&1
  xdotool mousemove --window "$main" "$1" "$2" click 1 key ctrl+a ctrl+c
  poll 3 copied_other_than -
  xclip -o -selection clipboard 2>/dev/null
}
copied_other_than() { [ "$(xclip -o -selection clipboard 2>/dev/null)" != "$1" ]; }
# Clicks the box at ($1, $2), replaces its text by typing the keys $3 through
# the method, until the box holds $4: the first keys may reach the box before
# its input context does.
tries=0
type_into() {
  for _ in $(seq 20); do
    tries=$((tries + 1))
    xdotool mousemove --window "$main" "$1" "$2" click 1
    if poll 5 ready; then
      # shellcheck disable=SC2086
      xdotool key ctrl+a BackSpace $3 space
      [ "$(box_text "$1" "$2")" = "$4" ] && return 0
    fi
    sleep 0.5
  done
  fail "the box at ($1, $2) holds '$(box_text "$1" "$2")', not $4"
}

# The boxes on the page at (4, 6): surname (43, 43, 41 x 18), the fixed-
# character check box (11, 71) and box (151, 71, 29 x 19), threshold (280, 71).
type_into 67 58 "w a n g" 王
xdotool mousemove --window "$main" 23 86 click 1
type_into 169 86 "m i n g" 明
xdotool mousemove --window "$main" 296 86 click 1 key ctrl+a w a n g space
[ "$(box_text 296 86)" = 98 ] || fail "the threshold box holds '$(box_text 296 86)'"
typed=$(date +%s.%N)

# Start, wait for the end of the run, copy the high scores.
xdotool mousemove --window "$main" 505 53 click 1
answer_box 120 Return "end of run"
bring_forward "$main" || fail "the main window does not stay in front"
xdotool mousemove --window "$main" 520 491 click 1
wait_window "信息：" 30 >/dev/null || fail "no copy message"
copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
answer_box 10 Return "copied"
[ -n "$copied" ] || fail "nothing copied"
other=$(printf '%s\n' "$copied" | grep -v '^$' | grep -v '^王明') && fail "copied lines not begun 王明: $other"
lines=$(printf '%s\n' "$copied" | grep -c '^王明')
done=$(date +%s.%N)
since() { awk -v a="$started" -v b="$1" 'BEGIN { printf "%.1f", b - a }'; }
echo "e2e ($method): ok, $lines lines begin 王明; method up after $(since "$methodup") s," \
  "boxes typed by $(since "$typed") s ($tries tries for 2 boxes), done after $(since "$done") s"
