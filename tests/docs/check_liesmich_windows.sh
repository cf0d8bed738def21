#!/bin/sh
# LIESMICH's Windows recipes typed as they stand into wine's cmd, at its
# prompt in a terminal of 80 by 25 (tmux), in C:\VELK with a generated
# VELK1.EXE; each command's screen and what it leaves behind are checked.
# wine's cmd asks in English: the test answers Y where German Windows
# asks for J.
# Usage: check_liesmich_windows.sh SOURCE_DIR FIXTURES Y2KPATCH.EXE
#   Y2KUNDO.EXE
set -u
export LC_ALL=C.UTF-8
source=$(cd "$1" && pwd)
fixtures=$2 y2kpatch_exe=$3 y2kundo_exe=$4
liesmich=$source/docs/LIESMICH.txt
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
# shellcheck source=../support/checks.sh
. "$support/checks.sh"
load_target_facts

need wine tmux

work=$(mktemp -d)
server=liesmich-$$
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap 'tmux -L "$server" kill-server 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
# One prefix for every step: wineboot takes seconds.
wine wineboot -i > /dev/null 2>&1
velk=$WINEPREFIX/drive_c/VELK

fresh_velk() {
  rm -rf "$velk"
  mkdir -p "$velk/SPIELE"
  make_stand_in "$velk/VELK1.EXE"
  cp "$y2kpatch_exe" "$velk/y2kpatch.exe"
  cp "$y2kundo_exe" "$velk/y2kundo.exe"
  echo 'stand-in' > "$velk/VELK.CFG"
  echo 'stand-in' > "$velk/SPIELE/EINS.SAV"
}

# Each step runs the session of liesmich_windows_session.sh.
step() {
  fresh_velk
  run_step "$1" 30 ". '$here/liesmich_windows_session.sh'
cd \"\$VELK\"
prompt" WORK="$work" VELK="$velk" SERVER="$server" LIESMICH="$liesmich"
  tmux -L "$server" kill-session -t case 2>/dev/null
}

step "the size, and a backup only where there is none, checked by its size" <<'STEP'
enter 'dir velk1.exe'
grep -q ' 825,619  VELK1.EXE$' "$out"
enter 'dir velk1.bak'
grep -q 'File not found' "$out"
enter 'copy velk1.exe velk1.bak'
enter 'dir velk1.*'
test "$(grep -ci ' 825,619  VELK1\.\(EXE\|BAK\)$' "$out")" = 2
enter 'dir velk1.bak'
grep -qi ' 825,619  VELK1.BAK$' "$out"
STEP

# cmd asks before it copies over a file; the answer is no.
step "an existing backup is not copied over by a patched file" <<'STEP'
cp VELK1.EXE VELK1.BAK
enter 'y2kpatch' 'Ja/Nein:' j
test "$(site VELK1.EXE)" = 20
enter 'copy velk1.exe velk1.bak' 'Overwrite' 'n Enter'
test "$(site VELK1.BAK)" = 19
STEP

step "a trial run on a copy, then the copy removed" <<'STEP'
enter 'md VELKTEST && copy *.* VELKTEST'
enter 'cd VELKTEST && dir velk1.exe && y2kpatch' 'Ja/Nein:' j
grep -qF 'Y2K-Patch erfolgreich ausgeführt.' "$out"
grep -q '^C:\\VELK\\VELKTEST>$' "$out"
test "$(site VELKTEST/VELK1.EXE)" = 20
test "$(site VELK1.EXE)" = 19
enter 'cd .. && rd /s VELKTEST' 'Are you sure' 'y Enter'
grep -q '^C:\\VELK>$' "$out"
test ! -e VELKTEST
test "$(site VELK1.EXE)" = 19
STEP

step "the patch, then the backup restored and checked by its size" <<'STEP'
cp VELK1.EXE VELK1.BAK
enter 'y2kpatch' 'Ja/Nein:' j
grep -qF 'Y2K-Patch erfolgreich ausgeführt.' "$out"
test "$(site VELK1.EXE)" = 20
enter 'copy velk1.bak velk1.exe' 'Overwrite' 'y Enter'
enter 'dir velk1.*'
test "$(grep -ci ' 825,619  VELK1\.\(EXE\|BAK\)$' "$out")" = 2
cmp VELK1.BAK VELK1.EXE
STEP

step "y2kundo without a backup, then once more as the check" <<'STEP'
set_site VELK1.EXE 20
enter 'y2kundo' 'Ja/Nein:' j
grep -qF 'Y2K-Patch rückgängig gemacht.' "$out"
test "$(site VELK1.EXE)" = 19
enter 'y2kundo'
grep -qF 'In der VELK1.EXE ist kein Y2K-Patch.' "$out"
STEP

step "a read-only file, its attribute lifted" <<'STEP'
chmod 444 VELK1.EXE
enter 'y2kpatch' 'Ja/Nein:' j
grep -qF 'TRELLMOOR Runtime Error -024' "$out"
test "$(site VELK1.EXE)" = 19
enter 'attrib -r velk1.exe'
enter 'y2kpatch' 'Ja/Nein:' j
test "$(site VELK1.EXE)" = 20
STEP

finish
