#!/bin/sh
# Each static tarball unpacked as PACKAGING.md says, onto a prefix laid out
# as Debian's /usr/local: folders group-writable and setgid (root:staff
# where run as root), share/man a link to ../man. The folders keep their mode,
# owner and group, those that get nothing new their time too, and the link
# stays a link; onto an empty prefix, tar makes the folders.
# Usage: check_tarball_unpack.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$2
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

version=$(sed -n 's/^project(y2kpatch VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
for line in "sudo tar -xzf build/y2kpatch-$version-linux-x86_64.tar.gz -C /usr/local \\" \
  "  --strip-components=1"; do
  grep -qxF -- "$line" "$source/PACKAGING.md" || fail "PACKAGING.md lacks: $line"
done

found=""
for tarball in "$build"/y2kpatch-*-linux-*.tar.gz; do [ -f "$tarball" ] && found=yes; done
if [ -z "$found" ]; then
  [ -n "${CI:-}" ] && { echo "FAIL: no static tarball, which CI must build"; exit 1; }
  echo "skipped: no static tarball (Debian: musl-tools; scripts/test installs it)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
programs="y2kpatch y2kundo"
docs="share/doc/y2kpatch/LIESMICH.txt share/doc/y2kpatch/README.md share/doc/y2kpatch/copyright"
folders=". bin share share/doc man man/man1"
# The folders into which nothing new goes keep their time as well.
untouched=". share man"

# What the unpack must leave alone, one line a folder.
state() {
  (cd "$1" && for folder in $folders; do
    stat -c '%n %A %U:%G' "$folder"
  done && for folder in $untouched; do
    stat -c '%n %Y' "$folder"
  done && stat -c '%n %F' share/man && readlink share/man)
}

for tarball in "$build"/y2kpatch-*-linux-*.tar.gz; do
  name=$(basename "$tarball")
  prefix=$work/${name%.tar.gz}
  mkdir -p "$prefix"
  (cd "$prefix" && mkdir -p bin share/doc man/man1 && ln -s ../man share/man)
  for folder in $folders; do
    if [ "$(id -u)" -eq 0 ] && getent group staff >/dev/null; then
      chgrp staff "$prefix/$folder"
    fi
    chmod 2775 "$prefix/$folder"
    touch -d '2020-02-02 02:02:02' "$prefix/$folder"
  done
  before=$(state "$prefix" | tr "\n" " ")
  (cd "$build" && tar -xzf "$name" -C "$prefix" --strip-components=1) ||
    fail "$name does not unpack as PACKAGING.md says"
  after=$(state "$prefix" | tr "\n" " ")
  [ "$before" = "$after" ] ||
    fail "unpacking $name changed the prefix's folders from: $before; to: $after"
  for program in $programs; do
    [ -x "$prefix/bin/$program" ] || fail "$name does not put bin/$program under the prefix"
    [ -f "$prefix/man/man1/$program.1.gz" ] ||
      fail "$name does not put $program.1.gz into man/man1 through share/man"
  done
  for installed in $docs; do
    [ -f "$prefix/$installed" ] || fail "$name does not put $installed under the prefix"
  done

  empty=$work/empty
  mkdir "$empty"
  (cd "$build" && tar -xzf "$name" -C "$empty" --strip-components=1) ||
    fail "$name does not unpack onto an empty prefix"
  for installed in $docs; do
    [ -f "$empty/$installed" ] || fail "$name does not make $installed on an empty prefix"
  done
  for program in $programs; do
    for installed in "bin/$program" "share/man/man1/$program.1.gz"; do
      [ -f "$empty/$installed" ] || fail "$name does not make $installed on an empty prefix"
    done
  done
  rm -rf "$empty"
done

finish
