#!/bin/sh
# LIESMICH's DOS recipes typed as they stand at FreeCOM's prompt, on the
# FreeDOS kernel under qemu, with VELK in D:\VELK as on a PC and the boot
# floppy in A:. What FreeCOM answers differently from DOSBox and MS-DOS is
# checked as FreeCOM says it: no count after COPY, a question before COPY
# overwrites a file and one before DEL *.*, each taking Y, not J. What each
# session leaves is checked by the host afterwards.
# Usage: check_liesmich_freedos.sh SOURCE_DIR FIXTURES Y2KPATCH.COM
#   Y2KUNDO.COM FREEDOS_SESSION
set -u
export LC_ALL=C
source=$(cd "$1" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
fixtures=$(absolute "$2")
y2kpatch_com=$(absolute "$3") y2kundo_com=$(absolute "$4")
freedos_session=$(absolute "$5")
liesmich=$source/docs/LIESMICH.txt
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
# shellcheck source=../support/checks.sh
. "$support/checks.sh"
load_target_facts

freedos=${Y2K_FREEDOS:-$source/../shared/freedos}
for file in KERNEL.SYS COMMAND.COM BOOT144.BIN; do
  [ -f "$freedos/$file" ] && continue
  why="FreeDOS's files are not in $freedos: set Y2K_FREEDOS to a folder with
  KERNEL.SYS (kernel build 2040), COMMAND.COM (FreeCOM 0.82 pl 3) and
  BOOT144.BIN, from the minimal boot floppies of
  https://github.com/codercowboy/freedosbootdisks"
  [ -n "${CI:-}" ] && { echo "FAIL: $why"; exit 1; }
  echo "skipped: $why"
  exit 77
done
for tool in qemu-system-i386 mkfs.fat mcopy; do
  command -v "$tool" >/dev/null 2>&1 || missing "$tool" 77
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home

# Each step runs the session of liesmich_freedos_session.sh.
step() {
  fresh_dos_home
  run_step "$1" 12 ". '$here/liesmich_freedos_session.sh'" HOME="$home" \
    WORK="$work" LIESMICH="$liesmich" FREEDOS_SESSION="$freedos_session" \
    Y2K_FREEDOS="$freedos" Y2KPATCH_COM="$y2kpatch_com" \
    Y2KUNDO_COM="$y2kundo_com"
}

# The answer LIESMICH gives to the questions of DEL and COPY, which
# FreeCOM asks in English.
grep -qF 'drücke J (englisch: Y) und die Eingabetaste' "$liesmich" ||
  fail "LIESMICH gives no answer an English DOS takes"

step "the size, and a backup only where there is none, checked by its size" <<'STEP'
dos <<'DOS'
$ D:
$ CD \VELK
$ DIR VELK1.BAK
$ COPY VELK1.EXE VELK1.BAK
$ DIR VELK1.*
DOS
grep -qxF 'File not found.' "$out/3"
# FreeCOM names each file it copies, and counts none.
grep -qxF 'VELK1.EXE => VELK1.BAK' "$out/4"
test "$(grep -c '^VELK1 *\(EXE\|BAK\) *825,619 ' "$out/5")" = 2
cmp ~/pc/VELK/VELK1.EXE ~/pc/VELK/VELK1.BAK
STEP

# FreeCOM's COPY asks before it copies over an older backup, which DOSBox's
# never does; the answer is N.
step "an existing backup kept where COPY asks" <<'STEP'
cp ~/pc/VELK/VELK1.EXE ~/pc/VELK/VELK1.BAK
set_site ~/pc/VELK/VELK1.EXE 20
dos <<'DOS'
$ D:
$ CD \VELK
$ COPY VELK1.EXE VELK1.BAK
@answer Overwrite N<enter>
DOS
grep -qF "Overwrite 'VELK1.BAK' (Yes/No/All/Quit) ?" "$out/3"
grep -qF 'drücke N und die Eingabetaste' "$LIESMICH"
test "$(site ~/pc/VELK/VELK1.BAK)" = 19
STEP

# Only the two programs go into VELK's folder, from where the package was
# unpacked on C:: VELK's own files stay as they are.
step "the programs copied from the unpacked package into VELK's folder" <<'STEP'
unpack_package_into ~/system
dos <<'DOS'
$ COPY C:\Y2K\Y2K*.COM D:\VELK
$ D:
$ CD \VELK
$ Y2KPATCH
DOS
test -f ~/pc/VELK/Y2KPATCH.COM
test -f ~/pc/VELK/Y2KUNDO.COM
test "$(cat ~/pc/VELK/LIESMICH.TXT)" = 'VELK: its own'
test "$(said 4.status)" = 0
test "$(site ~/pc/VELK/VELK1.EXE)" = 20
STEP

step "a backup on the floppy, and the restore from it over the patched file" <<'STEP'
dos <<'DOS'
$ D:
$ CD \VELK
$ DIR A:\VELK1.BAK
$ COPY VELK1.EXE A:\VELK1.BAK
$ Y2KPATCH
$ COPY A:\VELK1.BAK VELK1.EXE
@answer Overwrite Y<enter>
$ DIR VELK1.*
DOS
grep -qxF 'File not found.' "$out/3"
grep -qxF 'VELK1.EXE => A:\VELK1.BAK' "$out/4"
test "$(said 5.status)" = 0
grep -qF "$text_patched" "$out/5.screen"
grep -qF "Overwrite 'VELK1.EXE' (Yes/No/All/Quit) ?" "$out/6"
grep -qxF 'A:\VELK1.BAK => VELK1.EXE' "$out/6"
grep -q '^VELK1 *EXE *825,619 ' "$out/7"
test "$(site ~/pc/VELK/VELK1.EXE)" = 19
cmp ~/floppy/VELK1.BAK ~/pc/VELK/VELK1.EXE
STEP

step "a trial run on a copy, then the copy removed" <<'STEP'
dos <<'DOS'
$ D:
$ CD \VELK
$ MD VELKTEST
$ COPY *.* VELKTEST
$ CD VELKTEST
$ Y2KPATCH
$ CD ..
$ DEL VELKTEST\*.*
@answer sure Y<enter>
$ RD VELKTEST
DOS
test ! -s "$out/3"
grep -qxF 'VELK1.EXE => VELKTEST\VELK1.EXE' "$out/4"
test ! -s "$out/5"
# The prompt LIESMICH has the reader look at before Y2KPATCH.
grep -qF 'D:\VELK\VELKTEST>' "$out/5.screen"
grep -qF '\VELKTEST>' "$LIESMICH"
test "$(said 6.status)" = 0
grep -qF "$text_patched" "$out/6.screen"
test ! -s "$out/7"
grep -qF "Are you sure (Y/N)? Y" "$out/8"
grep -qxF "5 files removed." "$out/8"
test ! -s "$out/9"
test ! -e ~/pc/VELK/VELKTEST
test "$(site ~/pc/VELK/VELK1.EXE)" = 19
STEP

# J, as a German DOS takes it, is no yes to FreeCOM's DEL: nothing is
# removed, and RD fails.
step "the copy not removed where DEL's question has J for an answer" <<'STEP'
mkdir ~/pc/VELK/VELKTEST
cp ~/pc/VELK/VELK1.EXE ~/pc/VELK/VELKTEST/
dos <<'DOS'
$ D:
$ CD \VELK
$ DEL VELKTEST\*.*
@answer sure J<enter>
$ RD VELKTEST
DOS
grep -qxF "no file removed." "$out/3"
grep -qF "RMDIR failed" "$out/4"
test -f ~/pc/VELK/VELKTEST/VELK1.EXE
STEP

# Where VELKTEST is there already, MD and perhaps CD say so, and the user
# stops there.
for existing in "echo note > ~/pc/VELK/VELKTEST" "mkdir ~/pc/VELK/VELKTEST"; do
  step "a trial where VELKTEST is there already ($existing)" <<STEP
$existing
dos <<'DOS'
\$ D:
\$ CD \VELK
\$ MD VELKTEST
\$ CD VELKTEST
DOS
grep -qxF "MKDIR failed for 'VELKTEST'." "\$out/3"
if [ -f ~/pc/VELK/VELKTEST ]; then grep -qxF "CHDIR failed for 'VELKTEST'." "\$out/4"; fi
test "\$(site ~/pc/VELK/VELK1.EXE)" = 19
STEP
done

# This FreeDOS has no FC (an extra program of FreeDOS's): the check goes
# to the host, on the drive's files.
step "the patch on D:, checked on the host" <<'STEP'
dos <<'DOS'
$ D:
$ CD \VELK
$ COPY VELK1.EXE VELK1.BAK
$ Y2KPATCH
DOS
test "$(said 4.status)" = 0
cd ~/pc/VELK
status=0; cmp -l VELK1.BAK VELK1.EXE > "$out/cmp" || status=$?
test "$status" = 1
printf '113214  61  62\n113215  71  60\n' | cmp - "$out/cmp"
STEP

step "the backup restored over the patched file, checked by its size" <<'STEP'
cp ~/pc/VELK/VELK1.EXE ~/pc/VELK/VELK1.BAK
set_site ~/pc/VELK/VELK1.EXE 20
dos <<'DOS'
$ D:
$ CD \VELK
$ COPY VELK1.BAK VELK1.EXE
@answer Overwrite Y<enter>
$ DIR VELK1.*
DOS
grep -qF "Overwrite 'VELK1.EXE' (Yes/No/All/Quit) ?" "$out/3"
test "$(grep -c '^VELK1 *\(EXE\|BAK\) *825,619 ' "$out/4")" = 2
cmp ~/pc/VELK/VELK1.BAK ~/pc/VELK/VELK1.EXE
STEP

step "Y2KUNDO without a backup, then once more as the check" <<'STEP'
set_site ~/pc/VELK/VELK1.EXE 20
dos <<'DOS'
$ D:
$ CD \VELK
$ Y2KUNDO
$ Y2KUNDO
DOS
test "$(said 3.status)" = 0
grep -qF "$text_undone" "$out/3.screen"
grep -qF "$text_undo_not_patched" "$out/4.screen"
test "$(site ~/pc/VELK/VELK1.EXE)" = 19
STEP

# This FreeDOS has no ATTRIB either: the attribute is lifted in the image,
# as LIESMICH says for DOSBox.
step "the read-only attribute on a floppy, -24, then lifted with mattrib" <<'STEP'
export MTOOLS_SKIP_CHECK=1
cd ~/velk
mformat -i DISK.IMG -C -f 1440 ::
mcopy -i DISK.IMG VELK1.EXE Y2KPATCH.COM ::
mattrib -i DISK.IMG +r ::VELK1.EXE
export B_IMAGE=~/velk/DISK.IMG
dos <<'DOS'
B:
$ Y2KPATCH
DOS
test "$(said 1.status)" = "$status_cannot_open"
grep -qF "$report_cannot_open" "$out/1.screen"
grep -qF 'mattrib -i DISK.IMG -r ::VELK1.EXE' "$LIESMICH"
mattrib -i DISK.IMG -r ::VELK1.EXE
dos <<'DOS'
B:
$ Y2KPATCH
DOS
test "$(said 1.status)" = 0
mcopy -n -i DISK.IMG ::VELK1.EXE "$out/patched"
test "$(site "$out/patched")" = 20
STEP

finish
