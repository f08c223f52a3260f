#!/usr/bin/env bash
# End-to-end run of the built program as its own process under a real X
# server (Xvfb), window manager (openbox) and notification area (trayer),
# driven by xdotool as a person would, with kfd.db checked by sqlite3 after
# each step.
#
# Usage: tests/e2e/e2e.sh PATH/TO/keyfold [SCENARIO...]
#   Scenarios (default: all): profile_to_tray, profile_signin_logoff_quit.
# Exit code 77: Xvfb, openbox, trayer, xdotool or sqlite3 missing (skipped).
set -uo pipefail

program=${1:?path to the keyfold executable}; shift
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=(profile_to_tray profile_signin_logoff_quit)

for tool in Xvfb openbox trayer xdotool sqlite3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it); no end-to-end run"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL [$scenario]: $*"; tail -20 "$work/$scenario/out.log" 2>/dev/null; [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "/tmp/keyfold-e2e-$scenario.png" && echo "screen: /tmp/keyfold-e2e-$scenario.png"; exit 1; }
step() { echo "  - $*"; }

# ---- the desktop -------------------------------------------------------------
start_desktop() {
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
  local line
  read -r line <&3; pids+=("${line#pid }")
  read -r -t 10 line <&3 || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$line"
  openbox >/dev/null 2>&1 & pids+=($!)
  sleep 0.5
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
         --transparent false --tint 0xdddddd >/dev/null 2>&1 & pids+=($!)
  sleep 0.5
}

# ---- the program, in a folder of its own -------------------------------------
start_program() {
  app="$work/$scenario/app"
  mkdir -p "$app" "$work/$scenario/run" "$work/$scenario/config"
  chmod 700 "$work/$scenario/run"
  cp "$program" "$app/keyfold"
  db="$app/kfd.db"
  # ./test runs every test with QT_QPA_PLATFORM=offscreen: this one needs X.
  XDG_RUNTIME_DIR="$work/$scenario/run" XDG_CONFIG_HOME="$work/$scenario/config" \
    QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$app/keyfold" >"$work/$scenario/out.log" 2>&1 &
  keyfold_pid=$!
}

# Waits for a visible window whose title matches; prints its id. A sanitizer
# build can take several seconds to show its first window.
window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
click_in() {  # window x y [button]
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  sleep 0.2
}
type_in() { xdotool type --delay 5 "$1"; }
sql() { sqlite3 "$db" "$1"; }

expect_sql() {  # query expected what
  local got
  got=$(sql "$1")
  [ "$got" = "$2" ] || fail "$3: kfd.db gives '$got', expected '$2'"
}

# The icon is a window of the program's own, docked in trayer.
tray_icon_click() {  # button
  local x="" y="" w
  for w in $(xdotool search --class keyfold); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" -ge 16 ] && [ "$WIDTH" -le 32 ] && [ "$HEIGHT" -le 32 ]; then
      x=$((X + WIDTH / 2)); y=$((Y + HEIGHT / 2))
    fi
  done
  [ -n "$x" ] || fail "no tray icon"
  xdotool mousemove "$x" "$y" click "$1"
  sleep 0.3
}

# Clicks the tray icon until the window appears: the balloon shown on going
# to the tray may lie over the icon and take the first click.
restore_from_tray() {  # expected window title
  tray_icon_click 1
  window "$1" >/dev/null && return 0
  # Its menu's "Restore" does the same.
  tray_icon_click 3
  xdotool key Down Return
  window "$1" >/dev/null && return 0
  fail "the tray icon did not bring back '$1'"
}

# ---- steps -------------------------------------------------------------------
create_profile() {  # user password
  local login profile
  login=$(window '^Login - Korvane Keyfold$') || fail "the sign-in window did not appear"
  expect_sql "SELECT count(*) FROM sqlite_master WHERE type='table'" 4 "first start"
  expect_sql "SELECT count(*) FROM users" 0 "first start"
  click_in "$login" 100 106   # "Create new account."
  profile=$(window '^Create new profile$') || fail "the new-profile window did not appear"
  xdotool windowactivate --sync "$profile"
  click_in "$profile" 150 16; type_in "$1"
  click_in "$profile" 150 55; type_in "$2"
  click_in "$profile" 150 80; type_in "$2"
  click_in "$profile" 204 118  # Create
  window '^Korvane Keyfold ' >/dev/null || fail "the main window did not appear after creating the profile"
  expect_sql "SELECT count(*) FROM users" 1 "profile created"
}

sign_in() {  # user password [keep: tick "Keep this session alive"]
  local login
  login=$(window '^Login - Korvane Keyfold$') || fail "the sign-in window is not shown"
  xdotool windowactivate --sync "$login"
  click_in "$login" 150 25; xdotool key ctrl+a; type_in "$1"
  click_in "$login" 150 57; xdotool key ctrl+a; type_in "$2"
  if [ "${3:-}" = keep ]; then
    xdotool key Tab space
    click_in "$login" 150 57
  fi
  xdotool key Return
  window '^Korvane Keyfold ' >/dev/null || fail "signing in did not show the main window"
  gone '^Login - Korvane Keyfold$' || fail "the sign-in window stayed after signing in"
}

close_to_tray() {
  local main
  main=$(window '^Korvane Keyfold ') || fail "no main window"
  # As the close button does: the window manager asks the window to close.
  # (xdotool windowclose would destroy the X window under the program.)
  xdotool windowactivate --sync "$main"
  xdotool key alt+F4
  gone '^Korvane Keyfold ' || fail "closing the main window did not hide it"
  kill -0 "$keyfold_pid" 2>/dev/null || fail "the program ended instead of going to the tray"
}

quit_from_tray() {
  local box
  tray_icon_click 3
  xdotool key Down Down Return   # Restore, Close
  box=$(window '^Close application$') || fail "the close question did not appear"
  xdotool windowactivate --sync "$box"
  xdotool key Return
  for _ in $(seq 50); do kill -0 "$keyfold_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$keyfold_pid" 2>/dev/null && fail "the program is still running after Close"
  wait "$keyfold_pid"; local rc=$?
  [ $rc -eq 0 ] || fail "the program ended with exit code $rc"
}

# ---- scenarios ---------------------------------------------------------------
scenario_profile_to_tray() {
  start_program
  step "create a profile"; create_profile "e2e user" "e2e-pass"
  step "log off by closing the main window to the tray"; close_to_tray
  kill "$keyfold_pid"; wait "$keyfold_pid" 2>/dev/null
  expect_sql "SELECT count(*) FROM users" 1 "after ending the program"
}

log_off_from_tray() {
  local box
  tray_icon_click 3
  xdotool key Up Return   # the last item: Logoff
  box=$(window '^Logoff$') || fail "the log-off question did not appear"
  xdotool windowactivate --sync "$box"
  xdotool key Return
  gone '^Logoff$' || fail "the log-off question stayed"
}

# Closing the main window hides it and ends the session (the sign-in window's
# "Keep this session alive" is off), so the tray icon brings back the sign-in
# window. With the session kept the icon brings back the main window, and
# the tray menu's Logoff ends the session.
scenario_profile_signin_logoff_quit() {
  start_program
  step "create a profile"; create_profile "e2e user" "e2e-pass"
  step "close the main window to the tray"; close_to_tray
  step "restore from the tray icon"; restore_from_tray '^Login - Korvane Keyfold$'
  step "sign in again, keeping the session"; sign_in "e2e user" "e2e-pass" keep
  step "close the main window to the tray"; close_to_tray
  step "restore the main window from the tray icon"; restore_from_tray '^Korvane Keyfold '
  step "log off from the tray menu"; log_off_from_tray
  gone '^Korvane Keyfold ' || fail "the main window is still shown after logging off"
  step "restore from the tray icon"; restore_from_tray '^Login - Korvane Keyfold$'
  step "sign in once more"; sign_in "e2e user" "e2e-pass"
  expect_sql "SELECT count(*) FROM users" 1 "after signing in again"
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

start_desktop
status=0
for scenario in "${scenarios[@]}"; do
  echo "e2e: $scenario"
  ( "scenario_$scenario" ) || status=1
done
[ $status -eq 0 ] && echo "e2e: all scenarios passed"
exit $status
