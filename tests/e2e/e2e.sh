#!/usr/bin/env bash
# End-to-end run of the built program as its own process under a real X
# server (Xvfb), window manager (openbox) and notification area (trayer),
# driven by xdotool as a person would, with kfd.db checked by sqlite3 after
# each step.
#
# Usage: tests/e2e/e2e.sh PATH/TO/keyfold [--part K/N] [SCENARIO...]
#   Scenarios (default: all): profile_to_tray, profile_signin_logoff_quit,
#   vault_credentials_exchange, password_change_relogin, switch_accounts,
#   search_across_key_files, clipboard_cleared, backup_restore_old_password,
#   keyboard_only, logoff_key_second_start, health_report, csv_import_search,
#   list_accessibility.
# Exit code 77: Xvfb, openbox, trayer, xdotool, xclip, sqlite3, dbus-daemon,
# at-spi2-core or python3-pyatspi missing (skipped).
set -uo pipefail

program=${1:?path to the keyfold executable}; shift
part=
if [ "${1:-}" = --part ]; then part=${2:?--part K/N}; shift 2; fi
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=(profile_to_tray profile_signin_logoff_quit vault_credentials_exchange
                                          password_change_relogin switch_accounts search_across_key_files
                                          clipboard_cleared backup_restore_old_password keyboard_only
                                          logoff_key_second_start health_report csv_import_search
                                          list_accessibility)

for tool in Xvfb openbox trayer xdotool xclip sqlite3 dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps installs it); no end-to-end run"
    exit 77
  fi
done
# The system's Python, whatever python3 comes first on the PATH: pyatspi is
# a Debian package.
if [ ! -x /usr/libexec/at-spi-bus-launcher ] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: at-spi2-core or python3-pyatspi is not installed (scripts/install-deps installs them); no end-to-end run"
  exit 77
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEYFOLD_E2E_KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"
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
# KEYFOLD_E2E_INSTALLED=1 runs an installed program where it lies; it keeps
# kfd.db in the per-user data folder, config.ini in the configuration folder.
start_program() {  # [config.ini text, laid down before the start]
  app="$work/$scenario/app"
  mkdir -p "$app" "$work/$scenario/run" "$work/$scenario/config" "$work/$scenario/data"
  chmod 700 "$work/$scenario/run"
  local config
  if [ -n "${KEYFOLD_E2E_INSTALLED:-}" ]; then
    executable="$program"
    db="$work/$scenario/data/korvane-keyfold/kfd.db"
    config="$work/$scenario/config/korvane-keyfold/config.ini"
  else
    cp "$program" "$app/keyfold"
    executable="$app/keyfold"
    db="$app/kfd.db"
    config="$app/config.ini"
  fi
  if [ -n "${1:-}" ]; then
    mkdir -p "$(dirname "$config")"
    printf '%s\n' "$1" >"$config"
    chmod 600 "$config"
  fi
  launch "$work/$scenario/out.log"
  keyfold_pid=$!
}

# One start of the program in the scenario's desktop session, in the
# background; $! is its process.
launch() {  # log file
  # ./test runs every test with QT_QPA_PLATFORM=offscreen: this one needs X.
  XDG_RUNTIME_DIR="$work/$scenario/run" XDG_CONFIG_HOME="$work/$scenario/config" \
    XDG_DATA_HOME="$work/$scenario/data" \
    QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$executable" >"$1" 2>&1 &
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
# Waits out the program's own write lock instead of reading nothing.
sql() { sqlite3 -cmd ".timeout 5000" "$db" "$1"; }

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
create_profile() {  # user password [accounts already stored]
  local login profile before=${3:-0}
  login=$(window '^Login - Korvane Keyfold$') || fail "the sign-in window did not appear"
  expect_sql "SELECT count(*) FROM sqlite_master WHERE type='table'" 4 "first start"
  expect_sql "SELECT count(*) FROM users" "$before" "before creating a profile"
  click_in "$login" 100 106   # "Create new account."
  profile=$(window '^Create new profile$') || fail "the new-profile window did not appear"
  xdotool windowactivate --sync "$profile"
  click_in "$profile" 150 16; type_in "$1"
  click_in "$profile" 150 55; type_in "$2"
  click_in "$profile" 150 80; type_in "$2"
  click_in "$profile" 204 168  # Create, below the password's strength
  window '^Korvane Keyfold ' >/dev/null || fail "the main window did not appear after creating the profile"
  expect_sql "SELECT count(*) FROM users" $((before + 1)) "profile created"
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


# ---- the vault: tree, credential list, exchange file, account ---------------
# Client-area places in the main window (549 x 371): the tree at the left
# (4..170 x 4..326), the list to its right under the search field (22 high,
# 4 apart), the line that says what is listed and a header, rows 18 high.
tree_row_y() { echo $((15 + 18 * ($1 - 1))); }
list_row_y() { echo $((76 + 18 * ($1 - 1))); }

main_window() {
  local main
  main=$(window '^Korvane Keyfold ') || fail "no main window"
  xdotool windowactivate --sync "$main"
  echo "$main"
}

# Opens the tree menu from the keyboard with nothing selected (a click on the
# empty part of the tree clears the selection) and picks item N of the four
# then shown: Create root folder, Create root key file, Expand, Collapse.
tree_menu_on_nothing() {  # item
  local main
  main=$(main_window)
  click_in "$main" 80 300
  xdotool key Menu; sleep 0.3
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}

# A hex-only text of the given table column for every row: names and fields
# are stored enciphered.
expect_hex() {  # table column what
  expect_sql "SELECT count(*) FROM $1 WHERE $2 = '' OR $2 GLOB '*[^0-9A-F]*'" 0 "$3: $1.$2 is not hex text"
}

create_root_folder() {  # name
  tree_menu_on_nothing 1
  window '^Add new foder$' >/dev/null || fail "the add-folder dialog did not appear"
  type_in "$1"; xdotool key Return
  gone '^Add new foder$' || fail "the add-folder dialog stayed"
}

create_root_key_file() {  # name
  tree_menu_on_nothing 2
  window '^Key file name$' >/dev/null || fail "the key-file name prompt did not appear"
  type_in "$1"; xdotool key Return
  gone '^Key file name$' || fail "the key-file name prompt stayed"
}

open_key_file() {  # tree row
  local main
  main=$(main_window)
  xdotool mousemove --window "$main" 60 "$(tree_row_y "$1")" click --repeat 2 --delay 80 1
  sleep 1
}

# The list menu from the keyboard, on list row N (0: on no row).
list_menu() {  # row keys...
  local main row=$1; shift
  main=$(main_window)
  if [ "$row" -gt 0 ]; then click_in "$main" 250 "$(list_row_y "$row")"; else click_in "$main" 360 300; fi
  xdotool key Menu; sleep 0.6
  xdotool key "$@"
}

# "Add new entry" in the list menu; the generator fills the password unless
# one is given.
add_credential() {  # description user url [password]
  local add
  list_menu 0 Down Return
  add=$(window '^Add Credentials$') || fail "the credential dialog did not appear"
  xdotool windowactivate --sync "$add"
  click_in "$add" 158 191   # desc; then edtuser, edtpwd, edturl in focus order
  type_in "$1"; xdotool key Tab; type_in "$2"; xdotool key Tab
  [ -n "${4:-}" ] && type_in "$4"
  xdotool key Tab; type_in "$3"
  [ -n "${4:-}" ] || click_in "$add" 151 142   # Generate
  click_in "$add" 268 365   # Add
  gone '^Add Credentials$' || fail "the credential dialog stayed after Add"
}

answer_box() {  # title-pattern keys...
  local box title=$1; shift
  box=$(window "^$title\$") || fail "the '$title' box did not appear"
  xdotool windowactivate --sync "$box"
  xdotool key "$@"
  gone "^$title\$" || fail "the '$title' box stayed"
}

# Qt's own file dialog: a full path typed into the focused name field.
file_dialog() {  # title path
  local dialog
  dialog=$(window "^$1\$") || fail "the '$1' file dialog did not appear"
  xdotool windowactivate --sync "$dialog"
  type_in "$2"; sleep 0.3; xdotool key Return
  # The name field's completer list may take the first Return.
  sleep 0.5
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && xdotool key Return
  gone "^$1\$" || fail "the '$1' file dialog stayed"
  sleep 0.3
}

change_password() {  # current new
  local main account
  main=$(main_window)
  click_in "$main" 489 351   # "Account", right of the bottom bar
  account=$(window '^Account$') || fail "the account window did not appear"
  xdotool windowactivate --sync "$account"
  click_in "$account" 174 118; type_in "$1"
  click_in "$account" 174 157; type_in "$2"
  click_in "$account" 174 182; type_in "$2"
  click_in "$account" 219 274   # OK, below the new password's strength
  window '^Change password process$' >/dev/null || fail "the password-change progress did not appear"
  # About 6.5 s of pauses by design, longer under the sanitizers.
  local box
  for _ in $(seq 300); do box=$(xdotool search --onlyvisible --name '^Success$' 2>/dev/null | head -1); [ -n "$box" ] && break; sleep 0.1; done
  [ -n "$box" ] || fail "no 'Success' box after the password change"
  answer_box Success Return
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

# A new user's vault: a folder and a key file in the tree, a credential with a
# generated password, a field edited, the rows written to an exchange file,
# deleted, and read back from it.
scenario_vault_credentials_exchange() {
  local before edited kfd="$work/$scenario/bank.kfd"
  start_program
  step "create a profile"; create_profile "e2e user" "e2e-pass"
  step "create the root folder 'Mail'"; create_root_folder Mail
  expect_sql "SELECT count(*) FROM folders WHERE parent_id='-1' AND user_id='e2e user'" 1 "folder created"
  expect_sql "SELECT count(*) FROM folders WHERE name LIKE '%Mail%'" 0 "folder name in the clear"
  expect_hex folders name "folder created"
  step "create the root key file 'Bank'"; create_root_key_file Bank
  expect_sql "SELECT count(*) FROM keys WHERE parent_id='-1' AND user_id='e2e user'" 1 "key file created"
  expect_hex keys name "key file created"
  step "open 'Bank' (double click) and add a credential"; open_key_file 2
  add_credential "my bank" alice https://bank.example
  expect_sql "SELECT count(*), min(fav), min(parent_id) FROM data" "1|0|0" "credential added"
  for column in username password url description; do expect_hex data "$column" "credential added"; done
  expect_sql "SELECT count(*) FROM data WHERE username LIKE '%alice%' OR url LIKE '%bank%'" 0 "fields in the clear"
  step "edit its user name"
  before=$(sql "SELECT username || password FROM data")
  list_menu 1 Up Up Up Up Up Up Up Right Return   # Edit selected line > Username
  window '^Edit username$' >/dev/null || fail "the 'Edit username' prompt did not appear"
  xdotool key ctrl+a; type_in bob; xdotool key Return
  gone '^Edit username$' || fail "the 'Edit username' prompt stayed"
  expect_sql "SELECT count(*) FROM data" 1 "user name edited"
  [ "$(sql "SELECT username || password FROM data")" != "$before" ] || fail "editing the user name changed nothing in kfd.db"
  expect_hex data username "user name edited"
  edited=$(sql "SELECT username FROM data")
  step "export the key file to an exchange file"
  list_menu 0 Up Return
  file_dialog "Save As" "$kfd"
  [ -s "$kfd" ] || fail "no exchange file was written"
  head -1 "$kfd" | grep -q '^----- BEGIN KORVANE KEYFOLD FILE -----' || fail "the exchange file has no header"
  grep -q '%62%6F%62%7C' "$kfd" || fail "the exchange file does not hold the edited user name 'bob'"
  step "delete the row with the Delete key"
  list_menu 1 Escape
  xdotool key Delete
  answer_box 'Delete password row\(s\)' y
  expect_sql "SELECT count(*) FROM data" 0 "row deleted"
  step "import the exchange file"
  list_menu 0 Up Up Return
  file_dialog "Open" "$kfd"
  expect_sql "SELECT count(*), min(fav), min(parent_id) FROM data" "1|0|0" "exchange file imported"
  expect_sql "SELECT username FROM data" "$edited" "exchange file imported: the user name"
  for column in username password url description; do expect_hex data "$column" "exchange file imported"; done
  window '^Korvane Keyfold ' >/dev/null || fail "the main window is gone"
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# The password change re-enciphers every name and field under the new key;
# after logging off, the new password signs in and the old one no longer does.
scenario_password_change_relogin() {
  local hash names
  start_program
  step "create a profile, a key file and a credential"
  create_profile "e2e user" "old-pass"
  create_root_key_file Bank
  open_key_file 1
  add_credential "my bank" alice https://bank.example
  expect_sql "SELECT count(*) FROM data" 1 "credential added"
  hash=$(sql "SELECT password FROM users")
  names=$(sql "SELECT k.name || d.username || d.password || d.url || d.description FROM keys k, data d")
  step "change the password in the account window"; change_password old-pass new-pass
  [ "$(sql "SELECT password FROM users")" != "$hash" ] || fail "the users password hash did not change"
  expect_sql "SELECT count(*) FROM users" 1 "password changed"
  expect_sql "SELECT (SELECT count(*) FROM keys) || '|' || (SELECT count(*) FROM data) || '|' || (SELECT fav FROM data)" "1|1|0" "password changed"
  [ "$(sql "SELECT k.name || d.username || d.password || d.url || d.description FROM keys k, data d")" != "$names" ] ||
    fail "the names and fields were not re-enciphered"
  expect_hex keys name "password changed"
  for column in username password url description; do expect_hex data "$column" "password changed"; done
  gone '^Account$' || fail "the account window stayed after the change"
  step "log off from the tray menu"; log_off_from_tray
  gone '^Korvane Keyfold ' || fail "the main window is still shown after logging off"
  step "the old password is refused"
  restore_from_tray '^Login - Korvane Keyfold$'
  local login; login=$(window '^Login - Korvane Keyfold$')
  xdotool windowactivate --sync "$login"
  click_in "$login" 150 25; xdotool key ctrl+a; type_in "e2e user"
  click_in "$login" 150 57; xdotool key ctrl+a; type_in old-pass; xdotool key Return
  answer_box Error Return
  step "sign in with the new password"; sign_in "e2e user" new-pass
  expect_sql "SELECT count(*) FROM data" 1 "signed in with the new password"
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# With the session kept, the account window's way back to the sign-in window
# leaves the main window up; signing in there as another account must show
# and store that account's tree, leaving the first account's rows alone.
scenario_switch_accounts() {
  local main account bob_keys ann_keys
  start_program
  step "create 'bob' with a key file"; create_profile bob bob-pass
  create_root_key_file BobKeys
  close_to_tray; restore_from_tray '^Login - Korvane Keyfold$'
  step "create 'ann' with a key file"; create_profile ann ann-pass 1
  create_root_key_file AnnKeys
  bob_keys=$(sql "SELECT * FROM keys WHERE user_id='bob' ORDER BY rowid")
  ann_keys=$(sql "SELECT * FROM keys WHERE user_id='ann' ORDER BY rowid")
  close_to_tray; restore_from_tray '^Login - Korvane Keyfold$'
  step "sign in as 'ann', keeping the session"; sign_in ann ann-pass keep
  step "go to the sign-in window, keeping the session"
  main=$(main_window)
  click_in "$main" 489 351   # "Account"
  account=$(window '^Account$') || fail "the account window did not appear"
  xdotool windowactivate --sync "$account"
  click_in "$account" 100 24  # "Go to login process"
  answer_box Logoff n
  window '^Korvane Keyfold ' >/dev/null || fail "the main window went away"
  step "sign in as 'bob' beside ann's main window"; sign_in bob bob-pass
  step "create a key file in bob's tree"; create_root_key_file BobMore
  expect_sql "SELECT user_id || ':' || count(*) FROM keys GROUP BY user_id ORDER BY user_id" "ann:1
bob:2" "after the key file"
  step "quit from the tray"; close_to_tray; quit_from_tray
  [ "$(sql "SELECT * FROM keys WHERE user_id='ann' ORDER BY rowid")" = "$ann_keys" ] || fail "ann's key files changed"
  [ "$(sql "SELECT * FROM keys WHERE user_id='bob' ORDER BY rowid LIMIT 1")" = "$bob_keys" ] ||
    fail "bob's first key file is no longer his own"
  expect_sql "SELECT group_concat(key_id) FROM keys WHERE user_id='bob'" "0,1" "bob's key files"
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# "Edit Credentials" on list row N: the field at y is replaced by the
# clipboard's text, then Apply.
paste_into_entry() {  # row field-y
  local main edit
  main=$(main_window)
  click_in "$main" 250 "$(list_row_y "$1")"
  xdotool key ctrl+e
  edit=$(window '^Edit Credentials$') || fail "the 'Edit Credentials' dialog did not appear"
  xdotool windowactivate --sync "$edit"
  click_in "$edit" 150 "$2"
  xdotool key ctrl+a ctrl+v
  click_in "$edit" 268 365   # Apply
  gone '^Edit Credentials$' || fail "the 'Edit Credentials' dialog stayed after Apply"
}

# Two key files with a credential each; the search finds both; a user name
# copied from one result is pasted into the other result through "Edit
# entry"; clearing the search lists the open key file again. Enciphering is
# the same for the same text under one key, so kfd.db shows where each
# pasted text went.
scenario_search_across_key_files() {
  local main mail_user bank_user bank_password
  # The copied user name is pasted twice, the second time many steps later:
  # on a busy machine the default clearing could come first.
  start_program "[guard]
clipboard_seconds=0"
  step "create a profile and two root key files"; create_profile "e2e user" "e2e-pass"
  create_root_key_file Mail; create_root_key_file Bank
  step "a credential in each key file"
  open_key_file 1; add_credential "work mail" alice mail.example
  open_key_file 2; add_credential "savings" alice2 bank.example
  expect_sql "SELECT group_concat(parent_id) FROM data" "0,1" "a credential in each key file"
  mail_user=$(sql "SELECT username FROM data WHERE parent_id='0'")
  bank_user=$(sql "SELECT username FROM data WHERE parent_id='1'")
  bank_password=$(sql "SELECT password FROM data WHERE parent_id='1'")
  step "search 'ALICE' from the keyboard"
  main=$(main_window)
  xdotool key ctrl+f; type_in ALICE; sleep 0.5
  step "copy the user name of the second result (Bank)"
  list_menu 2 Down Down Right Return   # Copy > Username
  step "paste it as the user name of the first result (Mail) with Edit entry"
  paste_into_entry 1 254
  expect_sql "SELECT count(*) FROM data" 2 "after the edit"
  [ "$(sql "SELECT username FROM data WHERE parent_id='0'")" = "$bank_user" ] ||
    fail "the Mail credential does not hold the user name copied from the Bank result"
  [ "$(sql "SELECT username FROM data WHERE parent_id='0'")" != "$mail_user" ] || fail "the edit changed nothing"
  expect_sql "SELECT count(*) FROM data WHERE parent_id='1' AND username='$bank_user' AND password='$bank_password'" 1 \
    "the Bank credential after the edit"
  step "clear the search with Escape: the open key file (Bank) is listed again"
  xdotool key ctrl+f Escape; sleep 0.5
  paste_into_entry 1 328   # its address becomes its own user name
  [ "$(sql "SELECT url FROM data WHERE parent_id='1'")" = "$bank_user" ] ||
    fail "row 1 after clearing the search is not the Bank credential"
  for column in username password url description; do expect_hex data "$column" "after the search"; done
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# What X11 holds, read as another program would; empty when nobody owns it.
clipboard_text() {  # clipboard | primary
  xclip -o -selection "$1" 2>/dev/null
}

# A copied password leaves the clipboard once the delay set in config.ini has
# passed, and never lingers in the primary selection either.
scenario_clipboard_cleared() {
  local password="Clip-Board-7" copied
  start_program "[guard]
clipboard_seconds=3"
  step "create a profile, a key file and a credential with a known password"
  create_profile "e2e user" "e2e-pass"
  create_root_key_file Bank
  open_key_file 1
  add_credential "my bank" alice https://bank.example "$password"
  expect_sql "SELECT count(*) FROM data" 1 "credential added"
  step "copy its password from the list menu"
  list_menu 1 Down Down Right Down Return   # Copy > Password
  copied=$(clipboard_text clipboard)
  [ "$copied" = "$password" ] || fail "the clipboard holds '$copied' after the copy, not the password"
  step "wait out the 3 s delay: the clipboard is empty"
  for _ in $(seq 100); do [ -z "$(clipboard_text clipboard)" ] && break; sleep 0.1; done
  [ -z "$(clipboard_text clipboard)" ] || fail "the password is still on the clipboard after the delay"
  [ "$(clipboard_text primary)" != "$password" ] || fail "the password is still in the primary selection"
  kill -0 "$keyfold_pid" 2>/dev/null || fail "the program ended"
  step "quit from the tray"; close_to_tray; quit_from_tray
}

# The password change takes a backup first; restoring it from the settings
# window of the sign-in window brings back the old password. The stored hash
# covers only the first half of a password's characters, so the two
# passwords differ there.
scenario_backup_restore_old_password() {
  local backups old_hash before newest login settings countdown restore
  start_program
  step "create a profile with the password A"; create_profile "e2e user" "alpha-pass"
  backups="$(dirname "$db")/backups"
  old_hash=$(sql "SELECT password FROM users")
  before=$(ls "$backups"/kfd-*.db 2>/dev/null | wc -l)
  step "change the password to B: a backup is taken first"; change_password alpha-pass bravo-pass
  [ "$(sql "SELECT password FROM users")" != "$old_hash" ] || fail "the password hash did not change"
  [ "$(ls "$backups"/kfd-*.db 2>/dev/null | wc -l)" -eq $((before + 1)) ] || fail "no new backup in $backups"
  [ "$(sqlite3 "$(ls "$backups"/kfd-*.db | sort | tail -1)" "SELECT password FROM users")" = "$old_hash" ] ||
    fail "the newest backup does not hold the old password"
  step "log off and open the settings from the sign-in window"
  log_off_from_tray
  restore_from_tray '^Login - Korvane Keyfold$'
  login=$(window '^Login - Korvane Keyfold$')
  click_in "$login" 42 140   # Settings
  settings=$(window '^Configuration$') || fail "the settings window did not appear"
  xdotool windowactivate --sync "$settings"
  # From the first check box: tray, export, import, the three numbers, then
  # "Restore a backup".
  xdotool key Tab Tab Tab Tab Tab Tab Tab space
  step "choose the backup taken before the password change: the newest, listed first"
  newest=$(ls "$backups"/kfd-*.db | sort | tail -1)
  [ "$(sqlite3 "$newest" "SELECT password FROM users")" = "$old_hash" ] ||
    fail "the backup before the password change does not hold the old password"
  restore=$(window '^Restore a backup$') || fail "the backup list did not appear"
  xdotool windowactivate --sync "$restore"
  xdotool key Return   # Restore, the window's Enter button
  gone '^Restore a backup$' || fail "the backup list stayed after Restore"
  step "then the countdown: Yes is enabled after 10 s"
  countdown=$(window '^Confirm the restore$') || fail "the countdown confirmation did not appear"
  for _ in $(seq 40); do
    click_in "$countdown" 247 121   # Yes; a click does nothing while it counts down
    xdotool search --onlyvisible --name '^Confirm the restore$' >/dev/null 2>&1 || break
    sleep 0.5
  done
  gone '^Confirm the restore$' || fail "the countdown confirmation stayed"
  answer_box Success Return
  expect_sql "SELECT password FROM users" "$old_hash" "backup restored"
  expect_sql "PRAGMA integrity_check" ok "backup restored"
  step "the password B is refused"
  login=$(window '^Login - Korvane Keyfold$') || fail "the sign-in window is not shown"
  xdotool windowactivate --sync "$login"
  click_in "$login" 150 25; xdotool key ctrl+a; type_in "e2e user"
  click_in "$login" 150 57; xdotool key ctrl+a; type_in bravo-pass; xdotool key Return
  answer_box Error Return
  step "sign in with the password A"; sign_in "e2e user" alpha-pass
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# Ctrl+L logs off without a question and leaves only the tray icon. A
# second start says "Already in memory"; once that box is closed, the
# running copy shows its sign-in window.
scenario_logoff_key_second_start() {
  local second rc
  start_program
  step "create a profile"; create_profile "e2e user" "e2e-pass"
  step "Ctrl+L logs off at once"
  xdotool windowactivate --sync "$(main_window)"
  xdotool key ctrl+l
  gone '^Korvane Keyfold ' || fail "Ctrl+L did not hide the main window"
  sleep 0.5
  xdotool search --onlyvisible --name '^Logoff$' >/dev/null 2>&1 && fail "Ctrl+L asked before logging off"
  xdotool search --onlyvisible --name '^Login - Korvane Keyfold$' >/dev/null 2>&1 &&
    fail "a window is shown after Ctrl+L; only the tray icon should be left"
  kill -0 "$keyfold_pid" 2>/dev/null || fail "the program ended"
  step "start it a second time: the box, then the running copy's sign-in window"
  launch "$work/$scenario/second.log"; second=$!
  answer_box 'Already in memory' Return
  wait "$second"; rc=$?
  [ $rc -eq 0 ] || fail "the second start ended with exit code $rc"
  window '^Login - Korvane Keyfold$' >/dev/null || fail "the running copy did not show its sign-in window"
  step "sign in there"; sign_in "e2e user" "e2e-pass"
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# The password-health report, seen through its export: a reused and a weak
# password are listed; "Edit entry" from the report gives the weak one a
# strong password, and its row leaves the report.
export_report() {  # file
  local health
  health=$(window '^Password health$') || fail "the report is not shown"
  xdotool windowactivate --sync "$health"
  click_in "$health" 68 340   # Export report...
  file_dialog "Save As" "$1"
  [ -s "$1" ] || fail "no report was written to $1"
  [ "$(stat -c %a "$1")" = 600 ] || fail "the report $1 is readable by others"
}

scenario_health_report() {
  local main health csv="$work/$scenario/report.csv" after="$work/$scenario/after.csv" before
  start_program
  step "a profile, a key file and three credentials: one weak, two sharing a password"
  create_profile "e2e user" "e2e-pass"
  create_root_key_file Web
  open_key_file 1
  add_credential "shop" shopper https://shop.example password1234
  add_credential "mail" mailer https://mail.example 'Qz7!mK2#vL9@wN5$'
  add_credential "forum" poster https://forum.example 'Qz7!mK2#vL9@wN5$'
  expect_sql "SELECT count(*) FROM data" 3 "three credentials"
  step "Ctrl+H opens the report"
  main=$(main_window)
  xdotool key ctrl+h
  health=$(window '^Password health$') || fail "Ctrl+H did not open the report"
  sleep 1
  export_report "$csv"
  grep -q '^"Web","shopper","https://shop.example","weak (3 bits)"' "$csv" || fail "the weak password is not in the report: $(cat "$csv")"
  [ "$(grep -c 'reused 2' "$csv")" -eq 2 ] || fail "the reused password is not in the report twice: $(cat "$csv")"
  grep -q 'password1234\|Qz7!' "$csv" && fail "the report holds a password"
  step "Edit entry from the report on its first row, the weak one"
  before=$(sql "SELECT password FROM data WHERE data_id='0'")
  xdotool windowactivate --sync "$health"
  xdotool key ctrl+e
  local edit
  edit=$(window '^Edit Credentials$') || fail "Edit entry did not open the credential dialog"
  xdotool windowactivate --sync "$edit"
  click_in "$edit" 150 280   # the password field
  xdotool key ctrl+a; type_in 'Rb7^gT1!wS4&-Pn8'
  click_in "$edit" 268 365   # Apply
  gone '^Edit Credentials$' || fail "the credential dialog stayed after Apply"
  [ "$(sql "SELECT password FROM data WHERE data_id='0'")" != "$before" ] || fail "the edit did not reach kfd.db"
  step "the weak row has left the report"
  export_report "$after"
  grep -q 'shopper' "$after" && fail "the edited credential is still in the report: $(cat "$after")"
  [ "$(grep -c 'reused 2' "$after")" -eq 2 ] || fail "the reused rows left the report too: $(cat "$after")"
  step "log off closes the report"
  main=$(main_window)
  close_to_tray
  gone '^Password health$' || fail "the report stayed open after the session ended"
  restore_from_tray '^Login - Korvane Keyfold$'
  sign_in "e2e user" "e2e-pass"
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# A Bitwarden export with two folders, imported from the tree menu with no
# key file open: the preview, Import, the closing message; the folders, key
# files and credentials are in kfd.db, and the search finds a credential of
# the file, whose user name then comes out of the list menu's Copy.
scenario_csv_import_search() {
  local csv="$work/$scenario/bitwarden_export.csv" copied
  start_program
  step "create a profile"; create_profile "e2e user" "e2e-pass"
  printf '%s\r\n' \
    'folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp' \
    'Personal/Banking,1,login,"Bank, main",,,0,https://bank.example,saver@example.com,"pa,ss",' \
    'Personal/Banking,,login,Card,"PIN in ""the"" safe",,0,https://card.example,carder,c4rd,' \
    'Work/Mail,,login,Webmail,,,0,https://mail.example,worker@example.com,w0rk,JBSWY3DPEHPK3PXP' \
    ',,login,Loose,,,0,https://loose.example,loose,l00se,' >"$csv"
  step "Import from another password manager, in the tree menu with nothing selected (its seventh item)"
  tree_menu_on_nothing 7
  file_dialog "Open" "$csv"
  local preview
  preview=$(window '^Import from another password manager$') || fail "the import preview did not appear"
  xdotool windowactivate --sync "$preview"
  expect_sql "SELECT count(*) FROM data" 0 "nothing stored before Import"
  step "Import (Enter): the closing message names the counts"
  xdotool key Return
  gone '^Import from another password manager$' || fail "the preview stayed after Import"
  answer_box 'Import finished' Return
  expect_sql "SELECT count(*) FROM folders WHERE user_id='e2e user' AND parent_id='-1'" 2 "two folders imported"
  expect_sql "SELECT count(*) FROM keys WHERE user_id='e2e user'" 3 "three key files imported"
  expect_sql "SELECT count(*), sum(fav) FROM data WHERE user_id='e2e user'" "4|1" "four credentials imported"
  for column in username password url description; do expect_hex data "$column" "CSV imported"; done
  [ "$(ls "$(dirname "$db")/backups"/kfd-*.db 2>/dev/null | wc -l)" -ge 1 ] || fail "no backup before the import"
  step "search 'worker@': the imported credential is listed"
  main_window >/dev/null
  xdotool key ctrl+f; type_in 'worker@'; sleep 0.5
  list_menu 1 Down Down Right Return   # Copy > Username
  copied=$(clipboard_text clipboard)
  [ "$copied" = "worker@example.com" ] || fail "the search result's user name is '$copied', not worker@example.com"
  step "quit from the tray"; close_to_tray; quit_from_tray
  expect_sql "PRAGMA integrity_check" ok "after quitting"
}

# ---- through accessibility ----------------------------------------------------
# A session bus of the scenario's own, on which the program finds the AT-SPI
# bus and publishes its widgets there; the other scenarios run without one.
# It ends with the scenario, as the program does, and the AT-SPI bus with it.
start_accessibility_bus() {
  local bus="$work/$scenario/run/bus"
  mkdir -p "$work/$scenario/run"; chmod 700 "$work/$scenario/run"
  dbus-daemon --session --address="unix:path=$bus" --nofork --nopidfile >/dev/null 2>&1 &
  for _ in $(seq 50); do [ -S "$bus" ] && break; sleep 0.1; done
  [ -S "$bus" ] || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Reads the running program through AT-SPI, as a screen reader would:
#   table NAME: the table's row count, its column captions, then each row's
#     cells, tab-separated;
#   text TEXT: waits until some object on screen shows a name or text that
#     begins with TEXT, and prints that whole text.
accessible() {  # table NAME | text TEXT
  /usr/bin/python3 - "$@" <<'PY'
import sys, time
import pyatspi

what, wanted = sys.argv[1], sys.argv[2]

def programs():
    desktop = pyatspi.Registry.getDesktop(0)
    return [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]

def walk(node, depth=0):
    # A table's cells are read through its table interface; walking them
    # one by one would only be slow.
    yield node
    if depth > 40 or node.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)

def shown_text(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""

for _ in range(100):
    try:
        for program in programs():
            for node in walk(program):
                if what == "table" and node.getRole() == pyatspi.ROLE_TABLE and node.name == wanted:
                    table = node.queryTable()
                    print("rows", table.nRows)
                    print("\t".join(table.getColumnHeader(c).name for c in range(table.nColumns)))
                    for r in range(table.nRows):
                        print("\t".join(table.getAccessibleAt(r, c).name for c in range(table.nColumns)))
                    sys.exit(0)
                if what == "text":
                    showing = node.getState().contains(pyatspi.STATE_SHOWING)
                    for text in (node.name or "", shown_text(node)):
                        if showing and text.startswith(wanted):
                            print(text)
                            sys.exit(0)
    except Exception as error:  # a window that goes away while it is read
        print("retry:", error, file=sys.stderr)
    time.sleep(0.1)
sys.exit(1)
PY
}

scenario_list_accessibility() {
  start_accessibility_bus
  start_program
  step "a profile, a key file and two credentials"
  create_profile "e2e user" "e2e-pass"
  create_root_key_file Bank
  open_key_file 1
  add_credential "my bank" alice https://bank.example 'Acc-Pass-1'
  add_credential "savings" bob https://savings.example 'Acc-Pass-2'
  expect_sql "SELECT count(*) FROM data" 2 "two credentials"
  step "the list read through AT-SPI"
  local listed expected said
  listed=$(accessible table Credentials) || fail "no table 'Credentials' through AT-SPI"
  expected=$'rows 2\nUsername\tPassword\tWebsite URL\tDescription'
  expected+=$'\nalice\t*******\thttps://bank.example\tmy bank\nbob\t*******\thttps://savings.example\tsavings'
  [ "$listed" = "$expected" ] || fail "the list through AT-SPI reads:
$listed"
  step "copy the second row's password: the copy is announced"
  list_menu 2 Down Down Right Down Return   # Copy > Password
  [ "$(clipboard_text clipboard)" = Acc-Pass-2 ] || fail "the clipboard holds '$(clipboard_text clipboard)', not the password"
  said=$(accessible text 'Password copied; ') || fail "no 'Password copied' feedback through AT-SPI"
  [ "$said" = "Password copied; it will be cleared in 10 s" ] || fail "the copy feedback says '$said'"
  step "quit from the tray"; close_to_tray; quit_from_tray
}

start_desktop
status=0
# ---- from the keyboard alone -------------------------------------------------
# Focuses a window the program just showed, as the window manager does for a
# person; everything else in this scenario is keys.
keys_in() {  # title-pattern keys...
  local id title=$1; shift
  id=$(window "^$title\$") || fail "the '$title' window did not appear"
  xdotool windowactivate --sync "$id"
  [ $# -gt 0 ] && xdotool key --delay 60 "$@"
  return 0
}
escape_closes() {  # title-pattern
  keys_in "$1" Escape
  gone "^$1\$" || fail "Escape did not close '$1'"
}
# The tree's menu from the Menu key; Down N times picks the Nth item shown.
tree_menu_item() {  # n
  keys_in '^Korvane Keyfold .*' Menu; sleep 0.4
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}

# The credential dialog from the keyboard: description, user name, password
# (left to the generator), address; then the generator's six controls up to
# "Generate", and the three paste buttons before "Add".
add_entry_by_keys() {  # description user address
  keys_in 'Add Credentials'
  type_in "$1"; xdotool key Tab; type_in "$2"; xdotool key Tab Tab
  type_in "$3"
  for _ in $(seq 7); do xdotool key Tab; done
  xdotool key Return
  for _ in $(seq 5); do xdotool key Tab; done
  xdotool key Return
  gone '^Add Credentials$' || fail "Enter on Add did not add the credential"
}

# The copy feedback is read through AT-SPI, as a person relying on a screen
# reader would hear it.
scenario_keyboard_only() {
  local copied said
  start_accessibility_bus
  start_program
  # Sign-in window: user name, password, "Keep this session alive", then
  # the "Create new account." link.
  keys_in 'Login - Korvane Keyfold' Tab Tab Tab Return
  keys_in 'Create new profile'
  type_in kim; xdotool key Tab; type_in 'kb-secret'; xdotool key Tab; type_in 'kb-secret'; xdotool key Return
  window '^Korvane Keyfold ' >/dev/null || fail "Enter in the new-profile window did not create the profile"
  expect_sql "SELECT count(*) FROM users" 1 "profile created from the keyboard"

  step "a root key file in the empty tree (nothing selected: its second item)"
  tree_menu_item 2
  keys_in 'Key file name'
  type_in Bank; xdotool key Return
  gone '^Key file name$' || fail "Enter did not create the root key file"
  expect_sql "SELECT count(*) FROM keys WHERE parent_id = '-1'" 1 "root key file created from the keyboard"

  step "Home and Enter open it; Ctrl+N adds a credential with a generated password"
  keys_in '^Korvane Keyfold .*' Home Return
  sleep 0.5
  xdotool key ctrl+n
  add_entry_by_keys 'Bank login' kim.bank bank.example.org
  expect_sql "SELECT count(*) FROM data d JOIN keys k ON d.parent_id = k.key_id WHERE k.parent_id = '-1'" 1 \
    "credential added with Ctrl+N to the root key file"

  step "a root folder from the key file's menu (its third item); Escape first leaves it"
  tree_menu_item 3; escape_closes 'Add new foder'
  tree_menu_item 3
  keys_in 'Add new foder'
  type_in Work; xdotool key Return
  gone '^Add new foder$' || fail "Enter did not add the folder"
  expect_sql "SELECT count(*) FROM folders" 1 "folder created from the keyboard"

  step "a key file inside it: Home and Down select the folder, its fifth item is 'Create sub key file'"
  keys_in '^Korvane Keyfold .*' Home Down
  tree_menu_item 5; escape_closes 'Key file name'
  tree_menu_item 5
  keys_in 'Key file name'
  type_in Mail; xdotool key Return
  gone '^Key file name$' || fail "Enter did not create the key file"
  expect_sql "SELECT count(*) FROM keys k JOIN folders f ON k.parent_id = f.folder_id" 1 "key file created inside the folder"

  step "open it: Home, Down to the folder, Right opens it, Down reaches the key file, Enter opens it"
  keys_in '^Korvane Keyfold .*' Home Down Right Down Return
  sleep 0.5
  step "a credential with a generated password: the key file's menu, 'Add new entry'"
  tree_menu_item 2; escape_closes 'Add Credentials'
  tree_menu_item 2
  add_entry_by_keys 'Work mail' kim@example.org mail.example.org
  expect_sql "SELECT count(*) FROM data" 2 "credential added from the keyboard"
  expect_sql "SELECT count(*) FROM data WHERE password = '' OR password IS NULL" 0 "the generated passwords were stored"
  expect_sql "SELECT count(*) FROM data d JOIN keys k ON d.parent_id = k.key_id WHERE k.parent_id != '-1'" 1 \
    "the second credential is in the key file inside the folder"
  step "nothing more was stored by the dialogs left with Escape"
  expect_sql "SELECT (SELECT count(*) FROM folders) || ' ' || (SELECT count(*) FROM keys) || ' ' || (SELECT count(*) FROM data)" \
    "1 2 2" "Escape added nothing"

  step "Ctrl+F, search 'bank.example', Down selects the result, Ctrl+C copies its password"
  keys_in '^Korvane Keyfold .*' ctrl+f
  type_in bank.example; sleep 0.5
  # The whole heading is awaited: the list follows each typed letter.
  accessible text 'Search: bank.example, 1 result' >/dev/null ||
    fail "no heading 'Search: bank.example, 1 result' above the list through AT-SPI"
  xdotool key Down ctrl+c
  said=$(accessible text 'Password copied; ') || fail "no 'Password copied' feedback through AT-SPI"
  [ "$said" = "Password copied; it will be cleared in 10 s" ] || fail "the copy feedback says '$said'"
  copied=$(clipboard_text clipboard)
  [[ "$copied" =~ ^[0-9]{10}$ ]] || fail "the clipboard holds '$copied', not a generated password of 10 digits"
}

# CTest runs the list in parts side by side (--part K/N: every Nth scenario
# from the Kth on), each part on an X server of its own: the scenarios mostly
# wait for windows, and a part alone would outlast every other test.
if [ -n "$part" ]; then
  selected=()
  for i in "${!scenarios[@]}"; do
    (( i % ${part#*/} == ${part%/*} - 1 )) && selected+=("${scenarios[i]}")
  done
  scenarios=("${selected[@]}")
fi

# A program a scenario leaves running (a failed scenario, or one that does
# not quit) would share the display with the next scenario's program and
# take its keys: whatever a scenario started ends with it.
for scenario in "${scenarios[@]}"; do
  echo "e2e: $scenario"
  ( trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null' EXIT; "scenario_$scenario" ) || status=1
done
[ $status -eq 0 ] && echo "e2e: all scenarios passed"
exit $status
