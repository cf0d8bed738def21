# shellcheck shell=sh
# LIESMICH's DOS recipes, one list of steps for every DOS they are typed
# at, sourced by check_liesmich_dos.sh: "step NAME DOS..." runs a step on
# the DOSes named (dosbox, freecom, msdos). Each step's DOS lines go to its
# driver through "dos" (the lines as dos_lines in checks.sh reads them),
# and the host checks what the session left. $velk is the host's folder
# that @velk leads to, $floppy the one in A:; $out/n what the n-th LIESMICH
# command wrote. What the DOSes answer in their own words is in
# liesmich_dos_answers.sh, once for all three, or where a step depends on
# it.
# shellcheck disable=SC2154 # $work, $home and $liesmich are the check's, $velk the driver's

# The answer LIESMICH gives to the questions of DEL and COPY, which FreeCOM
# and MS-DOS 4.00 ask in English.
grep -qF 'drücke J (englisch: Y) und die Eingabetaste' "$liesmich" ||
  fail "LIESMICH gives no answer an English DOS takes"

step "the size, and a backup only where there is none, checked by its size" \
  dosbox freecom msdos <<'STEP'
dos <<'DOS'
@velk
$ DIR VELK1.BAK
$ COPY VELK1.EXE VELK1.BAK
$ DIR VELK1.*
DOS
not_found VELK1.BAK "$out/1"
copied 1 "$out/2" VELK1.EXE VELK1.BAK
test "$(supported_lines "$out/3")" = 2
cmp "$velk/VELK1.EXE" "$velk/VELK1.BAK"
[ "$DOS" != dosbox ] || grep -qF '"1 File(s) copied."' "$LIESMICH"
STEP

# An older backup where COPY would make one: FreeCOM asks before it copies
# over it, and the answer is N; DOSBox and MS-DOS 4.00 copy over it, which
# is why LIESMICH has DIR look first.
step "an existing backup, which only FreeCOM's COPY asks about" \
  dosbox freecom msdos <<'STEP'
cp "$velk/VELK1.EXE" "$velk/VELK1.BAK"
set_site "$velk/VELK1.EXE" 20
dos <<'DOS'
@velk
$ COPY VELK1.EXE VELK1.BAK
@answer Overwrite N<enter>
DOS
asked_to_overwrite VELK1.BAK "$out/1"
if [ "$DOS" = freecom ]; then
  grep -qF 'drücke N und die Eingabetaste' "$LIESMICH"
  test "$(site "$velk/VELK1.BAK")" = 19
else
  grep -qF 'fragt nicht, sondern überschreibt sie' "$LIESMICH"
  test "$(site "$velk/VELK1.BAK")" = 20
fi
STEP

# Only the two programs go into VELK's folder, from where the package was
# unpacked on C:: VELK's own files stay as they are.
step "the programs copied from the unpacked package into VELK's folder" \
  dosbox freecom msdos <<'STEP'
unpack_package_into ~/system
dos <<'DOS'
@pc
$ COPY C:\Y2K\Y2K*.COM D:\VELK
$ D:
$ CD \VELK
$ Y2KPATCH
DOS
copied 2 "$out/1"
test -f ~/pc/VELK/Y2KPATCH.COM
test -f ~/pc/VELK/Y2KUNDO.COM
test "$(cat ~/pc/VELK/LIESMICH.TXT)" = 'VELK: its own'
test "$(said 4.status)" = 0
test "$(site ~/pc/VELK/VELK1.EXE)" = 20
STEP

# Without a drive A:, DOSBox's COPY answers as LIESMICH says.
step "a backup onto a floppy drive DOSBox does not have" dosbox <<'STEP'
dos <<'DOS'
@velk
$ COPY VELK1.EXE A:\VELK1.BAK
DOS
grep -qF "Illegal Path." "$out/1"
grep -qF '"Illegal Path."' "$LIESMICH"
STEP

step "a backup on the floppy, and the restore from it over the patched file" \
  dosbox freecom msdos <<'STEP'
dos <<'DOS'
@floppy
@velk
$ DIR A:\VELK1.BAK
$ COPY VELK1.EXE A:\VELK1.BAK
$ Y2KPATCH
$ COPY A:\VELK1.BAK VELK1.EXE
@answer Overwrite Y<enter>
$ DIR VELK1.*
@only msdos: $ FC /B A:\VELK1.BAK VELK1.EXE
DOS
not_found VELK1.BAK "$out/1"
copied 1 "$out/2" VELK1.EXE 'A:\VELK1.BAK'
test "$(said 3.status)" = 0
grep -qF "$text_patched" "$out/3.screen"
asked_to_overwrite VELK1.EXE "$out/4"
copied 1 "$out/4" 'A:\VELK1.BAK' VELK1.EXE
test "$(supported_lines "$out/5")" = 1
test "$(site "$velk/VELK1.EXE")" = 19
cmp "$floppy/VELK1.BAK" "$velk/VELK1.EXE"
[ "$DOS" != msdos ] || grep -qxF 'fc: no differences encountered' "$out/6"
STEP

# The backup to a floppy with no room left: no copy is made, and each
# kernel says so in its words, which LIESMICH quotes.
step "a backup onto a full floppy" freecom msdos <<'STEP'
export FULL_A=yes
dos <<'DOS'
@velk
$ DIR A:\VELK1.BAK
$ COPY VELK1.EXE A:\VELK1.BAK
DOS
not_found VELK1.BAK "$out/1"
test ! -e "$floppy/VELK1.BAK"
if [ "$DOS" = msdos ]; then
  grep -qxF 'Insufficient disk space' "$out/2"
  copied 0 "$out/2"
  grep -qF '"Insufficient disk space"' "$LIESMICH"
  grep -qF '"0 File(s) copied"' "$LIESMICH"
else
  grep -qxF "Unable to write to file 'A:\\VELK1.BAK'" "$out/2"
  grep -qF '"Unable to write to file"' "$LIESMICH"
fi
STEP

# The trial, with the set-up's way into VELK's folder, the host's folder it
# leads to and the prompt that must stand on the screen before Y2KPATCH.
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
@answer sure Y<enter>
$ RD VELKTEST
DOS
FOLDER=${FOLDER:-$velk} PROMPT=${PROMPT:-$velktest_prompt}
test ! -s "$out/1"
copied 5 "$out/2" VELK1.EXE 'VELKTEST\VELK1.EXE'
test ! -s "$out/3"
grep -qF "$PROMPT" "$out/BEFORE.screen"
grep -qF '\VELKTEST>' "$LIESMICH"
test "$(said 4.status)" = 0
grep -qF "$text_patched" "$out/4.screen"
test ! -s "$out/5"
deleted_all "$out/6"
test ! -s "$out/7"
test ! -e "$FOLDER/VELKTEST"
test "$(site "$FOLDER/VELK1.EXE")" = 19
TRIAL
SETUP=@velk FOLDER='' PROMPT=''
export SETUP FOLDER PROMPT
step "a trial run on a copy, then the copy removed" dosbox freecom msdos \
  < "$work/trial"
SETUP=$(printf '%s\n' 'MOUNT C ~/pc' '$: C:' '$: CD \VELK') FOLDER=$home/pc/VELK
PROMPT='C:\VELK\VELKTEST>'
step "a trial run on a copy, then the copy removed (a PC's drive as C:)" \
  dosbox < "$work/trial"

# J, as a German DOS takes it, is no yes to FreeCOM's DEL: nothing is
# removed, and RD fails; MS-DOS 4.00 asks once more, and N keeps it all.
step "the copy not removed where DEL's question has J for an answer" \
  freecom msdos <<'STEP'
mkdir "$velk/VELKTEST"
cp "$velk/VELK1.EXE" "$velk/VELKTEST/"
dos <<'DOS'
@velk
$ DEL VELKTEST\*.*
@answer sure J<enter>
@only msdos: @answer sure N<enter>
$ RD VELKTEST
DOS
if [ "$DOS" = freecom ]; then
  grep -qxF "no file removed." "$out/1"
  grep -qF "RMDIR failed" "$out/2"
else
  test "$(grep -c '^Are you sure (Y/N)?' "$out/1")" = 2
  grep -qxF 'Are you sure (Y/N)?J' "$out/1"
  grep -qxF 'Invalid path, not directory,' "$out/2"
fi
test -f "$velk/VELKTEST/VELK1.EXE"
STEP

# Where VELKTEST is there already, MD and perhaps CD say so, and the user
# stops there.
for existing in "echo note > \"\$velk/VELKTEST\"" "mkdir \"\$velk/VELKTEST\""; do
  step "a trial where VELKTEST is there already ($existing)" \
    dosbox freecom msdos <<STEP
$existing
dos <<'DOS'
@velk
\$ MD VELKTEST
\$ CD VELKTEST
DOS
md_refused "\$out/1"
if [ -f "\$velk/VELKTEST" ]; then cd_refused "\$out/2"; fi
test "\$(site "\$velk/VELK1.EXE")" = 19
STEP
done

step "the patch on a PC's drive D:" dosbox freecom msdos <<'STEP'
dos <<'DOS'
@pc
$ D:
$ CD \VELK
$ Y2KPATCH
DOS
test "$(said 3.status)" = 0
test "$(site ~/pc/VELK/VELK1.EXE)" = 20
STEP

# A backup found patched by the check keeps no name of a backup.
step "a backup found patched, renamed" dosbox freecom msdos <<'STEP'
set_site "$velk/VELK1.EXE" 20
cp "$velk/VELK1.EXE" "$velk/VELK1.BAK"
dos <<'DOS'
@velk
$ REN VELK1.BAK VELK1.ALT
DOS
test ! -e "$velk/VELK1.BAK"
test "$(site "$velk/VELK1.ALT")" = 20
STEP

# MS-DOS 4.00's FC shows the two bytes as LIESMICH quotes them. DOSBox has
# no FC, and the FreeDOS floppies of the test hold none: the check goes to
# the host, on the drive's files, as LIESMICH says for DOSBox.
step "the patch, compared with the backup by FC or on the host" \
  dosbox freecom msdos <<'STEP'
dos <<'DOS'
@velk
$ COPY VELK1.EXE VELK1.BAK
$ Y2KPATCH
@only dosbox,msdos: $ FC /B VELK1.BAK VELK1.EXE
DOS
test "$(said 2.status)" = 0
case $DOS in
  dosbox)
    grep -q 'Illegal command: FC' "$out/3"
    grep -qF 'DOSBox hat kein FC' "$LIESMICH"
    grep -qF 'cmp -l VELK1.BAK VELK1.EXE' "$LIESMICH"
    ;;
  msdos)
    printf '0001BA3D: 31 32\n0001BA3E: 39 30\n' | cmp - "$out/3"
    grep -qF '0001BA3D: 31 32' "$LIESMICH"
    grep -qF '0001BA3E: 39 30' "$LIESMICH"
    ;;
esac
cd "$velk"
status=0; cmp -l VELK1.BAK VELK1.EXE > "$out/cmp" || status=$?
test "$status" = 1
printf '113214  61  62\n113215  71  60\n' | cmp - "$out/cmp"
STEP

step "the backup restored over the patched file, checked by its size" \
  dosbox freecom msdos <<'STEP'
cp "$velk/VELK1.EXE" "$velk/VELK1.BAK"
set_site "$velk/VELK1.EXE" 20
dos <<'DOS'
@velk
$ COPY VELK1.BAK VELK1.EXE
@answer Overwrite Y<enter>
$ DIR VELK1.*
DOS
asked_to_overwrite VELK1.EXE "$out/1"
test "$(supported_lines "$out/2")" = 2
cmp "$velk/VELK1.BAK" "$velk/VELK1.EXE"
STEP

step "Y2KUNDO without a backup, then once more as the check" \
  dosbox freecom msdos <<'STEP'
set_site "$velk/VELK1.EXE" 20
dos <<'DOS'
@velk
$ Y2KUNDO
$ Y2KUNDO
DOS
test "$(said 1.status)" = 0
grep -qF "$text_undone" "$out/1.screen"
grep -qF "$text_undo_not_patched" "$out/2.screen"
test "$(site "$velk/VELK1.EXE")" = 19
STEP

# A file without write permission on the host is read-only to DOSBox only
# where DOSBox may not write it; DOSBox's ATTRIB changes nothing, and the
# host's chmod lifts it.
step "a write-protected file in DOSBox as a normal user, unprotected on the host" \
  dosbox <<'STEP'
chmod 444 ~/velk/VELK1.EXE
dos_as_nobody <<'DOS'
@velk
$ ATTRIB -R VELK1.EXE
$ Y2KPATCH
DOS
test "$(said 2.status)" = "$status_cannot_open"
test "$(site ~/velk/VELK1.EXE)" = 19
grep -qF 'chmod u+w VELK1.EXE' "$LIESMICH"
chmod u+w ~/velk/VELK1.EXE
dos_as_nobody <<'DOS'
@velk
$ Y2KPATCH
DOS
test "$(said 1.status)" = 0
test "$(site ~/velk/VELK1.EXE)" = 20
STEP

if [ "$DOS" != dosbox ]; then
  :
elif [ "$(id -u)" -eq 0 ]; then
  step "a write-protected file in DOSBox as root, patched all the same" \
    dosbox <<'STEP'
chmod 444 ~/velk/VELK1.EXE
dos <<'DOS'
@velk
$ Y2KPATCH
DOS
test "$(said 1.status)" = 0
test "$(site ~/velk/VELK1.EXE)" = 20
STEP
else
  echo "SKIP: not root, so DOSBox cannot be run as root on a read-only file"
fi

# On a floppy image the attribute is the disk's: mattrib lifts it outside
# the DOS, as LIESMICH says for DOSBox.
step "the read-only attribute on a floppy image, -24, then lifted with mattrib" \
  dosbox freecom msdos <<'STEP'
export MTOOLS_SKIP_CHECK=1
cd ~/velk
mformat -i DISK.IMG -C -f 1440 ::
mcopy -i DISK.IMG VELK1.EXE Y2KPATCH.COM ::
mattrib -i DISK.IMG +r ::VELK1.EXE
dos <<'DOS'
@image
$ Y2KPATCH
DOS
test "$(said 1.status)" = "$status_cannot_open"
grep -qF "$report_cannot_open" "$out/1"
grep -qF 'mattrib -i DISK.IMG -r ::VELK1.EXE' "$LIESMICH"
mattrib -i DISK.IMG -r ::VELK1.EXE
dos <<'DOS'
@image
$ Y2KPATCH
DOS
test "$(said 1.status)" = 0
mcopy -n -i DISK.IMG ::VELK1.EXE "$out/patched"
test "$(site "$out/patched")" = 20
STEP

# MS-DOS 4.00's own ATTRIB, as LIESMICH has it from MS-DOS 3.0 on.
step "the read-only attribute, -24, then lifted with ATTRIB" msdos <<'STEP'
dos <<'DOS'
@velk
ATTRIB +R VELK1.EXE
$ Y2KPATCH
$ ATTRIB -R VELK1.EXE
$ Y2KPATCH
DOS
test "$(said 1.status)" = "$status_cannot_open"
grep -qF "$report_cannot_open" "$out/1"
test ! -s "$out/2"
test "$(said 3.status)" = 0
test "$(site "$velk/VELK1.EXE")" = 20
STEP

# DOSBox has no MORE: TYPE leaves the end of LIESMICH on the screen, and
# there it says how to read the whole.
step "LIESMICH read in DOSBox" dosbox <<'STEP'
dos <<'DOS'
@velk
$= TYPE LIESMICH.TXT | MORE
@screen TYPED
DOS
grep -qF "DOSBox hat kein MORE" "$out/TYPED.screen"
STEP

# MS-DOS 4.00's MORE stops at the first page; Ctrl-C ends it there.
step "LIESMICH read page by page with MORE" msdos <<'STEP'
dos <<'DOS'
@velk
$ TYPE LIESMICH.TXT | MORE
@answer More <ctrl-c>
DOS
grep -qF -- '-- More --' "$out/1"
grep -qF 'DOS und DOSBox (dorthin wechseln' "$out/1"
STEP
