#!/bin/sh
# The Debian package, built as Debian builds it (dpkg-buildpackage) from a
# copy of the checkout: lintian finds nothing to say, two builds in two
# folders under umask 022 and 077 give the same bytes, and the package holds
# what it should.
# Usage: check_debian.sh SOURCE_DIR
set -u
source=$1
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

need dpkg-buildpackage dh lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean checkout's files, in a folder of their own; the package lands
# beside it. tar leaves out git's own files and what .gitignore names (build
# folders, debhelper's leftovers), so that neither git nor a checkout is
# needed: a copy of the sources will do.
set -- --no-anchored --exclude=.git
while IFS= read -r pattern; do
  case $pattern in
    '' | '#'*) continue ;;
    /*) pattern=${pattern#/}; set -- "$@" --anchored "--exclude=./${pattern%/}" ;;
    *) set -- "$@" --no-anchored "--exclude=${pattern%/}" ;;
  esac
done < "$source/.gitignore"
# Usage: build NAME UMASK TAR_EXCLUDES...
build() {
  name=$1 mask=$2
  shift 2
  folder=$work/$name/y2kpatch
  mkdir -p "$folder"
  tar -C "$source" "$@" -cf - . | tar -C "$folder" -xf -
  (cd "$folder" && umask "$mask" && dpkg-buildpackage -us -uc -b) \
    >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "dpkg-buildpackage failed under umask $mask"; }
}
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
deb=y2kpatch_${version}_$(dpkg --print-architecture).deb
# The second build finds a SHA256SUMS with another file's line and a stale
# one of its own.
other="0000000000000000000000000000000000000000000000000000000000000000  other.zip"
mkdir -p "$work/second"
printf '%s\n' "$other" "1111111111111111111111111111111111111111111111111111111111111111  $deb" \
  > "$work/second/SHA256SUMS"
build first 022 "$@"
build second 077 "$@"
[ -f "$work/first/$deb" ] || fail "no $deb"
cmp -s "$work/first/$deb" "$work/second/$deb" ||
  fail "two builds of $deb differ (umask 022 and 077, two folders)"

# SHA256SUMS beside the package, as sha256sum -c takes it: one line for the
# package, and the lines of other files kept.
(cd "$work/first" && sha256sum --strict -c SHA256SUMS >/dev/null) ||
  fail "sha256sum -c SHA256SUMS fails beside $deb"
[ "$(sed 's/^[0-9a-f]\{64\}  //' "$work/first/SHA256SUMS")" = "$deb" ] ||
  fail "SHA256SUMS beside $deb holds: $(cat "$work/first/SHA256SUMS")"
{ [ "$(grep -c "  $deb\$" "$work/second/SHA256SUMS")" = 1 ] &&
  grep -qxF "$other" "$work/second/SHA256SUMS" &&
  grep -qF "$(sed -n 1p "$work/first/SHA256SUMS")" "$work/second/SHA256SUMS"; } ||
  fail "a second build's SHA256SUMS holds: $(cat "$work/second/SHA256SUMS")"

said=$(lintian -I -E --pedantic "$work/first/$deb" 2>/dev/null)
[ -z "$said" ] || fail "lintian says: $said"

files=$(dpkg-deb -c "$work/first/$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/y2kpatch ./usr/bin/y2kundo ./usr/share/doc/y2kpatch/LIESMICH.txt ./usr/share/doc/y2kpatch/README.md ./usr/share/doc/y2kpatch/changelog.gz ./usr/share/doc/y2kpatch/copyright ./usr/share/lintian/overrides/y2kpatch ./usr/share/man/man1/y2kpatch.1.gz ./usr/share/man/man1/y2kundo.1.gz " ] ||
  fail "the Debian package holds: $files"
dpkg-deb -f "$work/first/$deb" Depends | grep -q "libc6" ||
  fail "the Debian package does not depend on libc6"
for text in LIESMICH.txt README.md; do
  dpkg-deb --fsys-tarfile "$work/first/$deb" | tar -xOf - ./usr/share/man/man1/y2kpatch.1.gz |
    zcat | grep -qF "/usr/share/doc/y2kpatch/$text" ||
    fail "the packaged manual page does not name /usr/share/doc/y2kpatch/$text"
done
english_page "$source" linux > "$work/README.md"
dpkg-deb --fsys-tarfile "$work/first/$deb" | tar -xOf - ./usr/share/doc/y2kpatch/README.md |
  cmp -s - "$work/README.md" ||
  fail "the packaged README.md is not docs/linux.md and docs/FAQ.md"

finish
