# shellcheck shell=sh
# What each step of check_liesmich_windows.sh sources. "prompt" starts cmd
# in C:\VELK; "enter COMMAND [TEXT KEYS]..." types a command from LIESMICH
# as written, on a screen cleared by the test's own cls, and where TEXT
# appears presses KEYS (tmux send-keys words), as the user answers a
# question; once the prompt is back, the screen is in $out.
out=$WORK/out
screen() { tmux -L "$SERVER" capture-pane -p -t case; }
cursor() { tmux -L "$SERVER" display -p -t case '#{cursor_x} #{cursor_y}'; }
press() { tmux -L "$SERVER" send-keys -t case "$@"; }
# Waits until the screen passes a test, for at most 30 seconds.
wait_for() {
  tries=600
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "waited in vain for: $*" >&2; screen >&2; return 1; }
    sleep 0.05
  done
}
shows() { screen | grep -qF -- "$1"; }
# The prompt alone on a cleared screen, on the cursor's line, which is
# kept in $top.
cleared() {
  # shellcheck disable=SC2046 # the column and the row, as two words
  set -- $(cursor)
  line=$(screen | sed -n "$(($2 + 1))p")
  [ "$(screen | grep -c .)" = 1 ] && at_prompt "$1" "$line" && top=$2
}
# The prompt on the cursor's line, below where the command was typed: it
# has ended.
ended() {
  # shellcheck disable=SC2046 # the column and the row, as two words
  set -- $(cursor)
  [ "$2" -gt "$top" ] && at_prompt "$1" "$(screen | sed -n "$(($2 + 1))p")"
}
at_prompt() {
  case $2 in [A-Z]:\\*\>) [ "${#2}" -eq "$1" ] ;; *) return 1 ;; esac
}
prompt() {
  tmux -L "$SERVER" new-session -d -s case -x 80 -y 25 \
    "cd '$VELK' && WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all wine cmd; exec sleep 600"
  wait_for shows 'C:\VELK>'
}
enter() {
  command=$1
  shift
  grep -qF -- "$command" "$LIESMICH" || { echo "LIESMICH.TXT lacks: $command" >&2; return 1; }
  press -l cls
  press Enter
  wait_for cleared
  press -l "$command"
  press Enter
  while [ "$#" -ge 2 ]; do
    wait_for shows "$1"
    keys=$2
    shift 2
    # shellcheck disable=SC2086
    press $keys
  done
  wait_for ended
  screen > "$out"
}
