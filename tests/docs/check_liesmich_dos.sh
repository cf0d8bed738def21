#!/bin/sh
# LIESMICH's DOS recipes typed as they stand into a headless DOSBox, on a
# generated VELK1.EXE in a scratch home, in both set-ups LIESMICH meets:
# the VELK folder mounted as C: itself (MOUNT C ~/velk), and a drive that
# holds a folder \VELK, as on a PC. What each session leaves is checked by
# the host afterwards, as a user would check it on the host.
# Usage: check_liesmich_dos.sh SOURCE_DIR FIXTURES Y2KPATCH.COM Y2KUNDO.COM
#   RUNNER.COM
set -u
export LC_ALL=C
source=$(cd "$1" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
fixtures=$(absolute "$2")
y2kpatch_com=$(absolute "$3") y2kundo_com=$(absolute "$4") runner_com=$(absolute "$5")
liesmich=$source/docs/LIESMICH.txt
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
# shellcheck source=../support/checks.sh
. "$support/checks.sh"
load_target_facts

need dosbox mformat perl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home

# Each step runs the session of liesmich_dos_session.sh.
step() {
  fresh_dos_home
  run_step "$1" 8 ". '$here/liesmich_dos_session.sh'" HOME="$home" WORK="$work" \
    LIESMICH="$liesmich" RUNNER_COM="$runner_com" Y2KPATCH_COM="$y2kpatch_com" \
    Y2KUNDO_COM="$y2kundo_com"
}

step "the size, and a backup only where there is none, checked by its size" <<'STEP'
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ DIR VELK1.BAK
$ COPY VELK1.EXE VELK1.BAK
$ DIR VELK1.*
DOS
grep -q 'VELK1.BAK not found' "$out/3"
grep -qF "1 File(s) copied." "$out/4"
grep -qF '"1 File(s) copied."' "$LIESMICH"
test "$(grep -c '^VELK1 *\(EXE\|BAK\) *825,619 ' "$out/5")" = 2
STEP

# Only the two programs go into VELK's folder, from where the package was
# unpacked: VELK's own files stay as they are.
step "the programs copied from the unpacked package into VELK's folder" <<'STEP'
unpack_package_into ~/package
dos <<'DOS'
MOUNT C ~/package
MOUNT D ~/pc
$ COPY C:\Y2K\Y2K*.COM D:\VELK
$ D:
$ CD \VELK
$ Y2KPATCH
DOS
grep -qF "2 File(s) copied." "$out/1"
test "$(cat ~/pc/VELK/LIESMICH.TXT)" = 'VELK: its own'
test "$(said 4.status)" = 0
test "$(site ~/pc/VELK/VELK1.EXE)" = 20
STEP

# Without a drive A:, DOSBox's COPY answers as LIESMICH says.
step "a backup onto a floppy drive DOSBox does not have" <<'STEP'
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ COPY VELK1.EXE A:\VELK1.BAK
DOS
grep -qF "Illegal Path." "$out/3"
grep -qF '"Illegal Path."' "$LIESMICH"
STEP

step "a backup on a floppy, and the restore from it" <<'STEP'
mkdir ~/stick
dos <<'DOS'
$ MOUNT C ~/velk
$ MOUNT A ~/stick -t floppy
$ C:
$ DIR A:\VELK1.BAK
$ COPY VELK1.EXE A:\VELK1.BAK
$ Y2KPATCH
$ COPY A:\VELK1.BAK VELK1.EXE
$ DIR VELK1.*
DOS
grep -q 'VELK1.BAK not found' "$out/4"
grep -qF "1 File(s) copied." "$out/5"
test "$(said 6.status)" = 0
grep -q '^VELK1 *EXE *825,619 ' "$out/8"
test "$(site ~/velk/VELK1.EXE)" = 19
cmp ~/stick/VELK1.BAK ~/velk/VELK1.EXE
STEP

# The trial in both set-ups, as the set-up's first commands, the folder
# VELK is in, and the prompt that must stand on the screen before Y2KPATCH.
cat > "$work/trial" <<'TRIAL'
dos <<DOS
$SETUP
$ MD VELKTEST
$ COPY *.* VELKTEST
$ CD VELKTEST
@screen BEFORE
$ Y2KPATCH
$ CD ..
$ DEL VELKTEST\*.*
$ RD VELKTEST
DOS
k=$(printf '%s\n' "$SETUP" | grep -c '^\$ ')
test ! -s "$out/$((k + 1))"
grep -qF "File(s) copied." "$out/$((k + 2))"
test ! -s "$out/$((k + 3))"
grep -qF "$PROMPT" "$out/BEFORE.screen"
grep -qF '\VELKTEST>' "$LIESMICH"
test "$(said $((k + 4)).status)" = 0
grep -qF "$text_patched" "$out/$((k + 4)).screen"
for i in 5 6 7; do test ! -s "$out/$((k + i))"; done
test ! -e ~/"$FOLDER/VELKTEST"
test "$(site ~/"$FOLDER/VELK1.EXE")" = 19
TRIAL
while IFS='|' read -r setup folder prompt; do
  SETUP=$(printf '%s' "$setup" | sed 's/; /\n/g')
  export SETUP FOLDER="$folder" PROMPT="$prompt"
  step "a trial run on a copy, then the copy removed ($setup)" < "$work/trial"
done <<'SETUPS'
$ MOUNT C ~/velk; $ C:|velk|C:\VELKTEST>
MOUNT C ~/pc; $ C:; $ CD \VELK|pc/VELK|C:\VELK\VELKTEST>
SETUPS

# Where VELKTEST is there already, MD and perhaps CD say so, and the user
# stops there.
for existing in "echo note > ~/velk/VELKTEST" "mkdir ~/velk/VELKTEST"; do
  step "a trial where VELKTEST is there already ($existing)" <<STEP
$existing
dos <<'DOS'
\$ MOUNT C ~/velk
\$ C:
\$ MD VELKTEST
\$ CD VELKTEST
DOS
grep -q 'Unable to make' "\$out/3"
if [ -f ~/velk/VELKTEST ]; then grep -q 'Unable to change' "\$out/4"; fi
test "\$(site ~/velk/VELK1.EXE)" = 19
STEP
done

step "the patch on a PC's drive D:" <<'STEP'
mkdir ~/system
dos <<'DOS'
MOUNT C ~/system
MOUNT D ~/pc
$ D:
$ CD \VELK
$ Y2KPATCH
DOS
test "$(said 3.status)" = 0
test "$(site ~/pc/VELK/VELK1.EXE)" = 20
STEP

# A backup found patched by the check keeps no name of a backup.
step "a backup found patched, renamed" <<'STEP'
set_site ~/velk/VELK1.EXE 20
cp ~/velk/VELK1.EXE ~/velk/VELK1.BAK
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ REN VELK1.BAK VELK1.ALT
DOS
test ! -e ~/velk/VELK1.BAK
test "$(site ~/velk/VELK1.ALT)" = 20
STEP

# DOSBox has no FC: the check goes to the host, on the mounted folder.
step "the patch in DOSBox, checked on the host" <<'STEP'
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ COPY VELK1.EXE VELK1.BAK
$ Y2KPATCH
$ FC /B VELK1.BAK VELK1.EXE
DOS
grep -q 'Illegal command: FC' "$out/5"
grep -qF 'DOSBox hat kein FC' "$LIESMICH"
grep -qF 'cmp -l VELK1.BAK VELK1.EXE' "$LIESMICH"
cd ~/velk
status=0; cmp -l VELK1.BAK VELK1.EXE > "$out/cmp" || status=$?
test "$status" = 1
printf '113214  61  62\n113215  71  60\n' | cmp - "$out/cmp"
STEP

step "the backup restored in DOSBox, checked by its size and on the host" <<'STEP'
cp ~/velk/VELK1.EXE ~/velk/VELK1.BAK
set_site ~/velk/VELK1.EXE 20
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ COPY VELK1.BAK VELK1.EXE
$ DIR VELK1.*
DOS
test "$(grep -c '^VELK1 *\(EXE\|BAK\) *825,619 ' "$out/4")" = 2
cd ~/velk
cmp -l VELK1.BAK VELK1.EXE > "$out/cmp"
test ! -s "$out/cmp"
STEP

step "Y2KUNDO without a backup, then once more as the check" <<'STEP'
set_site ~/velk/VELK1.EXE 20
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ Y2KUNDO
$ Y2KUNDO
DOS
test "$(said 3.status)" = 0
grep -qF "$text_undone" "$out/3.screen"
grep -qF "$text_undo_not_patched" "$out/4.screen"
test "$(site ~/velk/VELK1.EXE)" = 19
STEP

# A file without write permission on the host is read-only to DOSBox only
# where DOSBox may not write it; DOSBox's ATTRIB changes nothing, and the
# host's chmod lifts it.
step "a write-protected file in DOSBox as a normal user, unprotected on the host" <<'STEP'
chmod 444 ~/velk/VELK1.EXE
dos_as_nobody <<'DOS'
$ MOUNT C ~/velk
$ C:
$ ATTRIB -R VELK1.EXE
$ Y2KPATCH
DOS
test "$(said 4.status)" = "$status_cannot_open"
test "$(site ~/velk/VELK1.EXE)" = 19
grep -qF 'chmod u+w VELK1.EXE' "$LIESMICH"
chmod u+w ~/velk/VELK1.EXE
dos_as_nobody <<'DOS'
$ MOUNT C ~/velk
$ C:
$ Y2KPATCH
DOS
test "$(said 3.status)" = 0
test "$(site ~/velk/VELK1.EXE)" = 20
STEP

if [ "$(id -u)" -eq 0 ]; then
  step "a write-protected file in DOSBox as root, patched all the same" <<'STEP'
chmod 444 ~/velk/VELK1.EXE
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$ Y2KPATCH
DOS
test "$(said 3.status)" = 0
test "$(site ~/velk/VELK1.EXE)" = 20
STEP
else
  echo "SKIP: not root, so DOSBox cannot be run as root on a read-only file"
fi

step "the read-only attribute on a floppy image, lifted with mattrib" <<'STEP'
export MTOOLS_SKIP_CHECK=1
cd ~/velk
mformat -i DISK.IMG -C -f 1440 ::
mcopy -i DISK.IMG VELK1.EXE Y2KPATCH.COM ::
mattrib -i DISK.IMG +r ::VELK1.EXE
dos <<'DOS'
$ MOUNT C ~/velk
IMGMOUNT A C:\DISK.IMG -t floppy
A:
$ Y2KPATCH
DOS
test "$(said 2.status)" = "$status_cannot_open"
grep -qF 'mattrib -i DISK.IMG -r ::VELK1.EXE' "$LIESMICH"
mattrib -i DISK.IMG -r ::VELK1.EXE
dos <<'DOS'
$ MOUNT C ~/velk
IMGMOUNT A C:\DISK.IMG -t floppy
A:
$ Y2KPATCH
DOS
test "$(said 2.status)" = 0
mcopy -n -i DISK.IMG ::VELK1.EXE "$out/patched"
test "$(site "$out/patched")" = 20
STEP

# DOSBox has no MORE: TYPE leaves the end of LIESMICH on the screen, and
# there it says how to read the whole.
step "LIESMICH read in DOSBox" <<'STEP'
dos <<'DOS'
$ MOUNT C ~/velk
$ C:
$= TYPE LIESMICH.TXT | MORE
@screen TYPED
DOS
grep -qF "DOSBox hat kein MORE" "$out/TYPED.screen"
STEP

finish
