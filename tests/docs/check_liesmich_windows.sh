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
# A drive D: for the package's copy into a VELK folder there.
ln -s "$work/d" "$WINEPREFIX/dosdevices/d:"

fresh_velk() {
  rm -rf "$velk" "$work/d" "$WINEPREFIX/drive_c/Y2K"
  mkdir -p "$velk/SPIELE" "$work/d"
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
enter 'dir velk1.bak'
grep -q 'File not found' "$out"
enter 'copy velk1.exe velk1.bak'
enter 'dir velk1.*'
test "$(grep -ci ' 825,619  VELK1\.\(EXE\|BAK\)$' "$out")" = 2
STEP

# Only the two programs go into VELK's folder, here on D:, from where the
# package was unpacked: VELK's own files stay as they are.
step "the programs copied from the unpacked package into VELK's folder" <<'STEP'
mkdir -p "$WORK/d/VELK" "$WINEPREFIX/drive_c/Y2K"
mv VELK1.EXE "$WORK/d/VELK/"
echo 'VELK: its own' > "$WORK/d/VELK/LIESMICH.txt"
mv y2kpatch.exe y2kundo.exe "$WINEPREFIX/drive_c/Y2K/"
echo 'the package' > "$WINEPREFIX/drive_c/Y2K/LIESMICH.txt"
enter 'copy C:\Y2K\y2k*.exe D:\VELK'
test -f "$WORK/d/VELK/y2kpatch.exe"
test -f "$WORK/d/VELK/y2kundo.exe"
test "$(cat "$WORK/d/VELK/LIESMICH.txt")" = 'VELK: its own'
STEP

# cmd asks before it copies over a file; the answer is no.
step "an existing backup is not copied over by a patched file" <<'STEP'
cp VELK1.EXE VELK1.BAK
enter 'y2kpatch' "$text_prompt_tmux" j
test "$(site VELK1.EXE)" = 20
enter 'copy velk1.exe velk1.bak' 'Overwrite' 'n Enter'
test "$(site VELK1.BAK)" = 19
STEP

# The DOS lines, as LIESMICH gives them for cmd too.
step "a trial run on a copy, then the copy removed" <<'STEP'
enter 'MD VELKTEST'
enter 'COPY *.* VELKTEST'
enter 'CD VELKTEST'
grep -q '^C:\\VELK\\VELKTEST>$' "$out"
grep -qF '\VELKTEST>' "$LIESMICH"
enter 'Y2KPATCH' "$text_prompt_tmux" j
grep -qF "$text_patched_tmux" "$out"
test "$(site VELKTEST/VELK1.EXE)" = 20
test "$(site VELK1.EXE)" = 19
enter 'CD ..'
grep -q '^C:\\VELK>$' "$out"
enter 'DEL VELKTEST\*.*' 'Are you sure' 'y Enter'
enter 'RD VELKTEST'
test ! -e VELKTEST
test "$(site VELK1.EXE)" = 19
STEP

step "the patch, then the backup restored and checked by its size" <<'STEP'
cp VELK1.EXE VELK1.BAK
enter 'y2kpatch' "$text_prompt_tmux" j
grep -qF "$text_patched_tmux" "$out"
test "$(site VELK1.EXE)" = 20
enter 'copy velk1.bak velk1.exe' 'Overwrite' 'y Enter'
enter 'dir velk1.*'
test "$(grep -ci ' 825,619  VELK1\.\(EXE\|BAK\)$' "$out")" = 2
cmp VELK1.BAK VELK1.EXE
STEP

step "y2kundo without a backup, then once more as the check" <<'STEP'
set_site VELK1.EXE 20
enter 'y2kundo' "$text_prompt_tmux" j
grep -qF "$text_undone_tmux" "$out"
test "$(site VELK1.EXE)" = 19
enter 'y2kundo'
grep -qF "$text_undo_not_patched_tmux" "$out"
STEP

# A hard link, which wine counts as NTFS does: refused, then the file
# given a copy of its own, which the patch changes alone.
step "a second name refused, then a copy of its own patched" <<'STEP'
ln "$VELK/VELK1.EXE" "$VELK/VELK1.BAK"
enter 'y2kpatch' "$text_prompt_tmux" j
grep -qF "$report_cannot_open" "$out"
grep -qF 'has other names too' "$out"
enter 'copy velk1.exe velk1.new && move /y velk1.new velk1.exe'
enter 'y2kpatch' "$text_prompt_tmux" j
test "$(site VELK1.EXE)" = 20
test "$(site VELK1.BAK)" = 19
STEP

step "a read-only file, its attribute lifted" <<'STEP'
chmod 444 VELK1.EXE
enter 'y2kpatch' "$text_prompt_tmux" j
grep -qF "$report_cannot_open" "$out"
test "$(site VELK1.EXE)" = 19
enter 'attrib -r velk1.exe'
enter 'y2kpatch' "$text_prompt_tmux" j
test "$(site VELK1.EXE)" = 20
STEP

finish
