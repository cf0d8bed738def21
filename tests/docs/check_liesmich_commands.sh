#!/bin/sh
# The Linux commands LIESMICH gives, typed as they stand in a scratch home
# whose ~/velk holds a generated VELK1.EXE, with a check of what each one
# leaves behind; the manual page's examples must be among them.
# Usage: check_liesmich_commands.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
liesmich=$source/docs/LIESMICH.txt
. "$source/scripts/stand-in.sh"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! command -v script >/dev/null 2>&1; then
  echo "SKIP: no script(1) to give y2kpatch a terminal"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
ran=$work/ran
: > "$ran"
mkdir -p "$home/velk/SPIELE"
make_stand_in "$home/velk/VELK1.EXE"
echo 'stand-in' > "$home/velk/VELK.CFG"
echo 'stand-in' > "$home/velk/SPIELE/EINS.SAV"

# One step: lines starting with "$ " are commands from LIESMICH, run as
# written, their output in $out (the shell's trace of them goes with their
# errors); the others are the test's own checks. A
# step runs in one shell from ~/velk, so its cd's carry over.
step() {
  name=$1
  body=$work/step.sh
  {
    echo 'set -e'
    echo 'out=$WORK/out'
    # The key is typed ahead, as a user may; the program takes it.
    echo 'y2kpatch() { printf j | script -qec y2kpatch /dev/null >> "$WORK/screen"; }'
    echo ". '$source/scripts/stand-in.sh'"
    echo 'site() { dd if="$1" bs=1 skip="$site" count=2 status=none; }'
    echo 'cd ~/velk'
  } > "$body"
  while IFS= read -r line; do
    case $line in
      '$ '*)
        command=${line#'$ '}
        grep -qF -- "$command" "$liesmich" || fail "$name: LIESMICH.TXT lacks: $command"
        printf '%s\n' "$command" >> "$ran"
        printf '{ %s\n} > "$out" 2> "$WORK/errors"\n' "$command" >> "$body"
        ;;
      *) printf '%s\n' "$line" >> "$body" ;;
    esac
  done
  if ! env HOME="$home" WORK="$work" PATH="$build:$PATH" SHELL=/bin/sh LC_ALL=C \
    sh -x "$body" > "$work/log" 2>&1; then
    fail "$name:"
    tail -n 5 "$work/log"
    cat "$work/out" "$work/errors" 2>/dev/null | sed 's/^/  said: /'
  fi
}

step "the release's size and the name's spelling" <<'STEP'
$ LC_ALL=C ls -l | grep -Fi velk1.exe
grep -q " $supported_length .* VELK1.EXE\$" "$out"
STEP

step "a backup, checked" <<'STEP'
$ cp -i VELK1.EXE VELK1.BAK
$ ls -l VELK1.*
test "$(grep -c " $supported_length .* VELK1\.\(EXE\|BAK\)\$" "$out")" = 2
STEP

step "a trial run on a copy, then the copy removed" <<'STEP'
$ cp -r ~/velk ~/velk-test
$ cd ~/velk-test
$ y2kpatch
test "$(site VELK1.EXE)" = 20
test -f SPIELE/EINS.SAV
$ cd ~/velk
$ rm -r ~/velk-test
test ! -e ~/velk-test
test "$(site VELK1.EXE)" = 19
STEP

step "the patch" <<'STEP'
$ cd ~/velk
$ y2kpatch
test "$(site VELK1.EXE)" = 20
STEP

step "the undo by hand: look, write, look again" <<'STEP'
$ ls -l VELK1.EXE
grep -q " $supported_length " "$out"
$ dd if=VELK1.EXE bs=1 skip=113213 count=2 status=none; echo
test "$(cat "$out")" = 20
$ printf '19' | dd of=VELK1.EXE bs=1 seek=113213 conv=notrunc,nocreat
$ dd if=VELK1.EXE bs=1 skip=113213 count=2 status=none; echo
test "$(cat "$out")" = 19
cmp VELK1.EXE VELK1.BAK
STEP

step "the undo's write makes no file under a misspelt name" <<'STEP'
if printf '19' | dd of=velk1.exe bs=1 seek=113213 conv=notrunc,nocreat 2>/dev/null; then false; fi
test ! -e velk1.exe
STEP

step "the backup restored, checked" <<'STEP'
y2kpatch
test "$(site VELK1.EXE)" = 20
$ cp VELK1.BAK VELK1.EXE
$ ls -l VELK1.*
test "$(grep -c " $supported_length " "$out")" = 2
cmp VELK1.EXE VELK1.BAK
STEP

step "a write-protected file, unprotected" <<'STEP'
chmod a-w VELK1.EXE
status=0; y2kpatch || status=$?
test "$status" = 232
test "$(site VELK1.EXE)" = 19
$ chmod u+w VELK1.EXE
y2kpatch
test "$(site VELK1.EXE)" = 20
STEP

if command -v mattrib >/dev/null 2>&1; then
  step "attributes lifted on a disk image" <<'STEP'
mformat -i DISK.IMG -C -f 1440 ::
mcopy -i DISK.IMG VELK1.BAK ::VELK1.EXE
mattrib -i DISK.IMG +r +h +s ::VELK1.EXE
$ mattrib -i DISK.IMG -h -s ::VELK1.EXE
$ mattrib -i DISK.IMG -r ::VELK1.EXE
mattrib -i DISK.IMG ::VELK1.EXE > "$out"
grep -q '^ *A *::/VELK1.EXE$' "$out"
STEP
else
  echo "SKIP: no mtools for the disk image's attributes"
fi

# The packages' names as LIESMICH gives them, and the tarball installed as
# it says, into a scratch folder in place of /usr/local.
version=$(sed -n 's/^project(y2kpatch VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
for name in "Y2KPATCH.ZIP" "y2kpatch-$version-win32.zip" "y2kpatch_${version}_amd64.deb" \
  "sudo dpkg -i y2kpatch_${version}_amd64.deb" "y2kpatch-$version-linux-x86_64.tar.gz"; do
  grep -qF -- "$name" "$liesmich" || fail "LIESMICH.TXT lacks: $name"
done
tarball=$build/y2kpatch-$version-linux-x86_64.tar.gz
if [ -f "$tarball" ]; then
  for line in "sudo tar -xzf y2kpatch-$version-linux-x86_64.tar.gz -C /usr/local \\" \
    "  --strip-components=1"; do
    grep -qF -- "$line" "$liesmich" || fail "LIESMICH.TXT lacks: $line"
  done
  prefix=$work/usr-local
  mkdir "$prefix"
  (cd "$build" && tar -xzf "y2kpatch-$version-linux-x86_64.tar.gz" -C "$prefix" \
    --strip-components=1) || fail "the tarball does not unpack as LIESMICH says"
  for installed in bin/y2kpatch share/man/man1/y2kpatch.1.gz share/doc/y2kpatch/LIESMICH.txt; do
    [ -f "$prefix/$installed" ] || fail "the tarball does not put $installed under the prefix"
  done
  step "the unpacked program" <<'STEP'
cp VELK1.BAK ~/VELK1.EXE
cd ~
test -x "$WORK/usr-local/bin/y2kpatch"
PATH=$WORK/usr-local/bin:$PATH
y2kpatch
test "$(site VELK1.EXE)" = 20
STEP
else
  echo "SKIP: no tarball to unpack"
fi

# Every command of the manual page's examples was run above.
sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$build/y2kpatch.1" |
  sed -n '/^\.nf/,/^\.fi/p' | grep -v '^\.' | sed 's/\\-/-/g' |
  while IFS= read -r command; do
    grep -qxF -- "$command" "$ran" || echo "$command"
  done > "$work/untried"
while IFS= read -r command; do
  fail "the manual page's example was not tried: $command"
done < "$work/untried"

if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
[ "$failures" -eq 0 ]
