#!/bin/sh
# The Linux commands LIESMICH gives, typed as they stand in a scratch home
# whose ~/velk holds a generated VELK1.EXE, with a check of what each one
# leaves behind; the manual pages' examples must be among them.
# Usage: check_liesmich_commands.sh BUILD_DIR SOURCE_DIR
set -u
export LC_ALL=C
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
liesmich=$source/docs/LIESMICH.txt
support=$(cd "$(dirname "$0")/../support" && pwd)
# shellcheck source=../support/checks.sh
. "$support/checks.sh"
fixtures=$build/fixtures
load_target_facts

# script(1) gives y2kpatch a terminal.
need script

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
ran=$work/ran
: > "$ran"

# A fresh ~/velk for each step: the target, a file beside it and a folder.
fresh_velk() {
  rm -rf "$home"
  mkdir -p "$home/velk/SPIELE"
  make_stand_in "$home/velk/VELK1.EXE"
  echo 'stand-in' > "$home/velk/VELK.CFG"
  echo 'stand-in' > "$home/velk/SPIELE/EINS.SAV"
}

# What every step's shell has first: the key is typed ahead, as a user may,
# and the program takes it; what the terminal showed, standard error
# included, is in $WORK/screen.
# shellcheck disable=SC2016 # expanded by the step's own shell
prologue='out=$WORK/out errors=$WORK/errors status=0
y2kpatch() { printf j | script -qec y2kpatch /dev/null > "$WORK/screen"; }
y2kundo() { printf j | script -qec y2kundo /dev/null > "$WORK/screen"; }
cd ~/velk'

# One step: lines starting with "$ " are commands from LIESMICH, run as
# written, which must succeed; "$! " ones may fail, their status in
# $status. Their output is in $out, their errors in $errors (with the
# shell's trace of them). The other lines are the test's own. A step runs in
# one shell from a fresh ~/velk, so its cd's carry over.
step() {
  name=$1
  fresh_velk
  lines=$work/lines
  : > "$lines"
  while IFS= read -r line; do
    case $line in
      '$ '* | '$! '*)
        command=${line#'$ '}
        command=${command#'$! '}
        grep -qF -- "$command" "$liesmich" || fail "$name: LIESMICH.TXT lacks: $command"
        printf '%s\n' "$command" >> "$ran"
        # shellcheck disable=SC2016 # expanded by the step's own shell
        case $line in
          '$ '*) printf '{ %s\n} > "$out" 2> "$errors" < /dev/null\n' "$command" ;;
          *) printf 'status=0; { %s\n} > "$out" 2> "$errors" < /dev/null || status=$?\n' "$command" ;;
        esac >> "$lines"
        ;;
      *) printf '%s\n' "$line" >> "$lines" ;;
    esac
  done
  run_step "$name" 5 "$prologue" HOME="$home" WORK="$work" BUILD="$build" \
    LIESMICH="$liesmich" PATH="$build:$PATH" SHELL=/bin/sh < "$lines" ||
    cat "$work/out" "$work/errors" 2>/dev/null | sed 's/^/  said: /'
}

step "the release's size and the name's one spelling" <<'STEP'
$ LC_ALL=C ls -l | grep -i velk1.
test "$(wc -l < "$out")" = 1
grep -q " $supported_length .* VELK1.EXE\$" "$out"
STEP

step "a backup, checked by its size and spelling" <<'STEP'
$ cp -i VELK1.EXE VELK1.BAK
$ LC_ALL=C ls -l | grep -i velk1.
test "$(grep -c " $supported_length .* VELK1\.\(EXE\|BAK\)\$" "$out")" = 2
test "$(wc -l < "$out")" = 2
STEP

# cp -i asks before it copies over an older backup; the answer is n (here
# the end of its input, which cp takes for no).
step "an existing backup is not copied over by a patched file" <<'STEP'
cp VELK1.EXE VELK1.BAK
y2kpatch
$! cp -i VELK1.EXE VELK1.BAK
grep -q "overwrite" "$errors"
test "$(site VELK1.BAK)" = 19
STEP

# The file spelt as many a copy from DOS has it: the listing shows the
# name, and every command takes it as listed.
step "a file in small letters, backed up and patched under its own name" <<'STEP'
mv VELK1.EXE velk1.exe
$ LC_ALL=C ls -l | grep -i velk1.
grep -q " $supported_length .* velk1.exe\$" "$out"
$ cp -i velk1.exe velk1.bak
$ LC_ALL=C ls -l | grep -i velk1.
test "$(grep -c " $supported_length .* velk1\.\(exe\|bak\)\$" "$out")" = 2
$ y2kpatch
test "$(site velk1.exe)" = 20
test "$(site velk1.bak)" = 19
STEP

# Where cp cannot copy all (here a file-size limit, as a full disk would),
# it says so, and LIESMICH says not to patch.
step "a backup that cp cannot finish" <<'STEP'
trap '' XFSZ
ulimit -f 100
$! cp -i VELK1.EXE VELK1.BAK
test "$status" != 0
grep -q "VELK1.BAK" "$errors"
test "$(wc -c < VELK1.BAK)" -lt "$supported_length"
grep -qF "Fehler: nicht patchen" "$LIESMICH"
STEP

# The check after the patch tells a backup of the original from one taken
# after a patch, and prints what LIESMICH shows.
step "the patch, checked against a backup of the original" <<'STEP'
cp VELK1.EXE VELK1.BAK
$ cd ~/velk
$ y2kpatch
test "$(site VELK1.EXE)" = 20
$! cmp -l VELK1.BAK VELK1.EXE
test "$status" = 1
printf '113214  61  62\n113215  71  60\n' | cmp - "$out"
while IFS= read -r said; do grep -qF -- "$said" "$LIESMICH"; done < "$out"
STEP

step "the patch, checked against a backup taken after it, which is renamed" <<'STEP'
y2kpatch
cp VELK1.EXE VELK1.BAK
$! cmp -l VELK1.BAK VELK1.EXE
test "$status" = 0
test ! -s "$out"
$ mv -i VELK1.BAK VELK1.ALT
test ! -e VELK1.BAK
test "$(site VELK1.ALT)" = 20
STEP

step "a trial run on a copy, then the copy removed" <<'STEP'
$ mkdir ~/velk-test && cp -r ~/velk/. ~/velk-test
$ cd ~/velk-test && y2kpatch
test "$(site VELK1.EXE)" = 20
test -f SPIELE/EINS.SAV
test "$(site ~/velk/VELK1.EXE)" = 19
$ cd ~/velk && rm -r ~/velk-test
test ! -e ~/velk-test
test "$(site VELK1.EXE)" = 19
STEP

# Where ~/velk-test is there already, the && stops the copy, and the patch
# never reaches the original.
for existing in "echo note > ~/velk-test" "mkdir ~/velk-test"; do
  step "a trial where ~/velk-test is there already ($existing)" <<STEP
$existing
\$! mkdir ~/velk-test && cp -r ~/velk/. ~/velk-test
test "\$status" != 0
test ! -e ~/velk-test/VELK1.EXE
\$! cd ~/velk-test && y2kpatch
test "\$(site ~/velk/VELK1.EXE)" = 19
STEP
done

step "two spellings refused, then all but one renamed" <<'STEP'
cp VELK1.EXE velk1.exe
$ LC_ALL=C ls -l | grep -i velk1.
test "$(wc -l < "$out")" = 2
$! y2kpatch
test "$status" = "$status_cannot_open"
grep -qF "y2kpatch: more than one spelling of VELK1.EXE here" "$WORK/screen"
grep -qF '"more than one spelling of VELK1.EXE here"' "$LIESMICH"
test "$(site VELK1.EXE)" = 19
test "$(site velk1.exe)" = 19
$ mv -i velk1.exe velkalt.exe
$ LC_ALL=C ls -l | grep -i velk1.
test "$(wc -l < "$out")" = 1
$ y2kpatch
test "$(site VELK1.EXE)" = 20
STEP

# A hard link looks like a backup but is the same file: refused, then the
# file given a copy of its own, which the patch changes alone.
step "a second name refused, then a copy of its own patched" <<'STEP'
ln VELK1.EXE VELK1.BAK
$! y2kpatch
test "$status" = "$status_cannot_open"
grep -qF "y2kpatch: VELK1.EXE has other names too" "$WORK/screen"
grep -qF '"has other names too"' "$LIESMICH"
$ cp VELK1.EXE VELK1.NEW && mv VELK1.NEW VELK1.EXE
$ y2kpatch
test "$(site VELK1.EXE)" = 20
test "$(site VELK1.BAK)" = 19
STEP
step "the backup restored, checked by its size, spelling and bytes" <<'STEP'
cp VELK1.EXE VELK1.BAK
y2kpatch
$ cp VELK1.BAK VELK1.EXE
$ LC_ALL=C ls -l | grep -i velk1.
test "$(grep -c " $supported_length .* VELK1\.\(EXE\|BAK\)\$" "$out")" = 2
test "$(wc -l < "$out")" = 2
$ cmp -l VELK1.BAK VELK1.EXE
test ! -s "$out"
STEP

# The target spelt velk1.exe, its backup VELK1.BAK: the restore makes a
# second file, which cmp cannot see and the listing shows.
step "a restore into a second spelling, caught by the listing" <<'STEP'
mv VELK1.EXE velk1.exe
cp velk1.exe VELK1.BAK
y2kpatch
$ cp VELK1.BAK VELK1.EXE
$ cmp -l VELK1.BAK VELK1.EXE
test ! -s "$out"
$ LC_ALL=C ls -l | grep -i velk1.
test "$(wc -l < "$out")" = 3
test "$(site velk1.exe)" = 20
$ rm VELK1.EXE
$ cp VELK1.BAK velk1.exe
$ LC_ALL=C ls -l | grep -i velk1.
test "$(wc -l < "$out")" = 2
test "$(site velk1.exe)" = 19
STEP

step "y2kundo without a backup, then once more as the check" <<'STEP'
y2kpatch
$ y2kundo
test "$(site VELK1.EXE)" = 19
grep -qF "$text_undone" "$WORK/screen"
$ y2kundo
grep -qF "$text_undo_not_patched" "$WORK/screen"
grep -qF '"kein Y2K-Patch"' "$LIESMICH"
STEP

step "y2kundo mends a half-done patch" <<'STEP'
set_site VELK1.EXE 29
$ y2kundo
test "$(site VELK1.EXE)" = 19
STEP

step "a write-protected file, unprotected" <<'STEP'
chmod a-w VELK1.EXE
status=0; y2kpatch || status=$?
test "$status" = "$status_cannot_open"
test "$(site VELK1.EXE)" = 19
$ chmod u+w VELK1.EXE
y2kpatch
test "$(site VELK1.EXE)" = 20
STEP

if command -v mattrib >/dev/null 2>&1; then
  # The hidden and system attributes come off the same way, with -h -s.
  step "attributes lifted on a disk image" <<'STEP'
mformat -i DISK.IMG -C -f 1440 ::
mcopy -i DISK.IMG VELK1.EXE ::VELK1.EXE
mattrib -i DISK.IMG +r +h +s ::VELK1.EXE
$ mattrib -i DISK.IMG -r ::VELK1.EXE
mattrib -i DISK.IMG -h -s ::VELK1.EXE
mattrib -i DISK.IMG ::VELK1.EXE > "$out"
grep -q '^ *A *::/VELK1.EXE$' "$out"
STEP
else
  [ -n "${CI:-}" ] && fail "mtools are needed in CI"
  echo "SKIP: no mtools for the disk image's attributes"
fi

# The packages' names and the Debian package's install as LIESMICH gives
# them (the install itself needs root and changes the system: not run).
version=$(sed -n 's/^project(y2kpatch VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
for name in "Y2KPATCH.ZIP" "y2kpatch-$version-win32.zip" "y2kpatch-$version-web.zip" \
  "y2kpatch_${version}_amd64.deb" "sudo apt install ./y2kpatch_${version}_amd64.deb" \
  "y2kpatch-$version-linux-x86_64.tar.gz" "y2kpatch-$version-linux-aarch64.tar.gz" \
  "y2kpatch-$version-linux-armhf.tar.gz"; do
  grep -qF -- "$name" "$liesmich" || fail "LIESMICH.TXT lacks: $name"
done

# The tarball installed as LIESMICH says, into a scratch folder in place of
# /usr/local, which already holds folders and files of its own.
tarball=$build/y2kpatch-$version-linux-x86_64.tar.gz
if [ -f "$tarball" ]; then
  for line in "sudo tar -xzf y2kpatch-$version-linux-x86_64.tar.gz -C /usr/local \\" \
    "  --strip-components=1"; do
    grep -qF -- "$line" "$liesmich" || fail "LIESMICH.TXT lacks: $line"
  done
  prefix=$work/usr-local
  mkdir -p "$prefix/bin" "$prefix/share/man"
  echo 'mine' > "$prefix/bin/other"
  (cd "$build" && tar -xzf "y2kpatch-$version-linux-x86_64.tar.gz" -C "$prefix" \
    --strip-components=1) || fail "the tarball does not unpack as LIESMICH says"
  for installed in bin/y2kpatch bin/y2kundo share/man/man1/y2kpatch.1.gz \
    share/man/man1/y2kundo.1.gz share/doc/y2kpatch/LIESMICH.txt; do
    [ -f "$prefix/$installed" ] || fail "the tarball does not put $installed under the prefix"
  done
  [ -f "$prefix/bin/other" ] || fail "the tarball's unpack removed a file already in bin"
  step "the unpacked programs" <<'STEP'
cd ~
cp velk/VELK1.EXE VELK1.EXE
PATH=$WORK/usr-local/bin:$PATH
test -x "$WORK/usr-local/bin/y2kpatch"
test -x "$WORK/usr-local/bin/y2kundo"
y2kpatch
test "$(site VELK1.EXE)" = 20
y2kundo
test "$(site VELK1.EXE)" = 19
STEP
elif [ -n "${CI:-}" ]; then
  fail "no tarball to unpack, which CI must build"
else
  echo "SKIP: no tarball to unpack"
fi

# The downloads checked against SHA256SUMS as LIESMICH says, in a folder
# holding some of them; a damaged one must fail.
if [ -f "$build/SHA256SUMS" ]; then
  step "downloads checked against SHA256SUMS" <<'STEP'
mkdir ~/downloads && cd ~/downloads
cp "$BUILD/SHA256SUMS" .
for file in $(awk '{print $2}' SHA256SUMS | head -n 2); do cp "$BUILD/$file" .; done
$ sha256sum -c --ignore-missing SHA256SUMS
grep -q ': OK$' "$out"
first=$(awk '{print $2}' SHA256SUMS | head -n 1)
printf 'x' | dd of="$first" bs=1 seek=100 conv=notrunc status=none
$! sha256sum -c --ignore-missing SHA256SUMS
test "$status" != 0
grep -q "$first: FAILED" "$out"
STEP
elif [ -n "${CI:-}" ]; then
  fail "no SHA256SUMS, which CI must build"
else
  echo "SKIP: no SHA256SUMS in the build"
fi

# Every command of the manual pages' examples was run above.
for page in y2kpatch.1 y2kundo.1; do
  sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$build/$page" |
    sed -n '/^\.nf/,/^\.fi/p' | grep -v '^\.' | sed 's/\\-/-/g' |
    while IFS= read -r command; do
      grep -qxF -- "$command" "$ran" || echo "$page: $command"
    done
done > "$work/untried"
while IFS= read -r command; do
  fail "the manual page's example was not tried: $command"
done < "$work/untried"

finish
