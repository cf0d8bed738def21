#!/bin/sh
# The shipped documentation: DOS texts in code page 437 with CR LF and their
# column limits, every outcome line the program shows, the links between
# the pages by reader, a manual page that renders without warnings, the DOS,
# Windows and Linux packages, each with its English page, and the
# install.
# Usage: check_docs.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

# A DOS text: every line ends in CR LF, none is longer than the limit, and
# it reads back from code page 437 as its source.
check_dos_text() {
  file=$1 source_file=$2 columns=$3 max_lines=$4
  LC_ALL=C awk -v columns="$columns" -v name="$file" '
    !/\r$/ { print "FAIL: " name ":" NR ": no CR LF"; bad = 1 }
    length($0) - 1 > columns { print "FAIL: " name ":" NR ": over " columns " columns"; bad = 1 }
    END { exit bad }' "$file" || failures=$((failures + 1))
  [ "$(LC_ALL=C tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "$file does not end with a line end"
  lines=$(wc -l < "$file")
  [ "$lines" -le "$max_lines" ] || fail "$file has $lines lines, over $max_lines"
  iconv -f CP437 -t UTF-8 "$file" | tr -d '\r' | cmp -s - "$source_file" ||
    fail "$file does not read back as $source_file"
}

pages=$(mktemp -d)
for platform in dos windows browser linux; do
  english_page "$source" "$platform" > "$pages/$platform.md"
done
check_dos_text "$build/LIESMICH.TXT" "$source/docs/LIESMICH.txt" 79 100000
check_dos_text "$build/FILE_ID.DIZ" "$source/docs/FILE_ID.DIZ.txt" 45 10
check_dos_text "$build/README.TXT" "$pages/dos.md" 79 100000

# LIESMICH's first screen, all before the first section, is what MORE and
# an editor show first: at most 24 lines of at most 78 columns.
LC_ALL=C awk '
  { sub(/\r$/, "") }
  /^-+$/ && previous ~ /^1\. / { found = 1; exit }
  { if (NR > 1) lines[NR - 1] = previous; previous = $0 }
  END {
    if (!found) { print "FAIL: LIESMICH.TXT has no section 1"; exit 1 }
    last = NR - 2
    while (last > 0 && lines[last] == "") last--
    if (last > 24) { print "FAIL: LIESMICH.TXT: its first screen has " last " lines, over 24"; bad = 1 }
    for (n = 1; n <= last; n++)
      if (length(lines[n]) > 78) { print "FAIL: LIESMICH.TXT:" n ": over 78 columns on the first screen"; bad = 1 }
    exit bad
  }' "$build/LIESMICH.TXT" || failures=$((failures + 1))

# Each outcome, with the exact line the program shows, as the programs'
# own texts have it.
lines=$("$build/fixtures" outcome-lines) || fail "the fixtures tool printed no lines"
while IFS= read -r line; do
  grep -qxF -- "$line" "$source/docs/LIESMICH.txt" || fail "LIESMICH.TXT lacks: $line"
done <<LINES
$lines
LINES
# The errors a user can meet; 90, a read past the end, cannot happen at the
# supported length, and the English pages explain it.
for number in -24 -13 -28; do
  grep -qE -- "^ +$number " "$source/docs/LIESMICH.txt" ||
    fail "LIESMICH.TXT does not explain error $number"
done
grep -qF -- "090" "$source/docs/FAQ.md" || fail "docs/FAQ.md does not explain error 90"

# The pages by reader link one another: every link to a file of the
# checkout finds it, and one to a heading finds the heading, by the name
# GitHub gives its anchor (small letters, blanks as hyphens, no other
# punctuation).
anchors() {
  LC_ALL=C awk '/^```/ { code = !code } !code && /^#+ / {
    sub(/^#+ +/, ""); $0 = tolower($0); gsub(/[^a-z0-9 _\200-\377-]/, "")
    gsub(/ /, "-"); print }' "$1"
}
for path in "$source/README.md" "$source/PACKAGING.md" "$source/DEVELOPING.md" \
  "$source/bench/README.md" "$source"/docs/*.md; do
  page=${path#"$source/"}
  [ -f "$path" ] || { fail "no $page"; continue; }
  links=$(grep -o '](\([^)]*\))' "$path" | sed 's/^](//; s/)$//' |
    grep -v '^[a-z]*:')
  for link in $links; do
    target=${link%%#*} anchor=${link#"$target"}
    file=$(dirname "$path")/$target
    [ -n "$target" ] || file=$path
    if [ ! -e "$file" ]; then
      fail "$page links to $target, which is not there"
    elif [ -n "$anchor" ] && ! anchors "$file" | grep -qxF -- "${anchor#\#}"; then
      fail "$page links to $link, a heading $target lacks"
    fi
  done
done

grep -qE -- "^ +-12 " "$source/docs/LIESMICH.txt" &&
  fail "LIESMICH.TXT explains error -12, which the program never shows"

for page in y2kpatch.1 y2kundo.1; do
  warnings=$(groff -t -man -ww -z "$build/$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  if command -v man >/dev/null 2>&1; then
    warnings=$(MANWIDTH=80 man --warnings -l "$build/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  fi
  if command -v mandoc >/dev/null 2>&1; then
    warnings=$(mandoc -Tlint "$build/$page" 2>&1)
    [ -z "$warnings" ] || fail "mandoc lints $page: $warnings"
  fi
done

# The DOS package: 8.3 names in capitals, no folders, no data descriptors,
# PKZIP 2.0 enough, and the same bytes from a second build.
if [ -f "$build/Y2KPATCH.COM" ]; then
  zip=$build/Y2KPATCH.ZIP
  listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [ "$listing" = "FILE_ID.DIZ LICENSE.TXT LIESMICH.TXT README.TXT Y2KPATCH.COM Y2KUNDO.COM " ] ||
    fail "Y2KPATCH.ZIP holds: $listing"
  unzip -Z1 "$zip" | grep -vqE '^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$' &&
    fail "Y2KPATCH.ZIP has a name that is not 8.3 in capitals"
  details=$(unzip -Z -v "$zip")
  echo "$details" | grep -q "extended local header: *yes" &&
    fail "Y2KPATCH.ZIP has data descriptors"
  echo "$details" | grep "minimum software version required to extract" |
    grep -vqE ': +(1\.0|2\.0)$' && fail "Y2KPATCH.ZIP needs more than PKZIP 2.0"
  again=$(mktemp -d)
  { cmake -DZIP="$(command -v zip)" -DOUT="$again/Y2KPATCH.ZIP" \
    "-DFILES=$build/Y2KPATCH.COM;$build/Y2KUNDO.COM;$build/LIESMICH.TXT;$build/README.TXT;$build/FILE_ID.DIZ;$build/LICENSE.TXT" \
    -DSTAGING="$again/staging" -DDOS_FORM=ON -P "$source/cmake/scripts/zip.cmake" &&
    cmp -s "$zip" "$again/Y2KPATCH.ZIP"; } || fail "a second Y2KPATCH.ZIP differs"
  rm -rf "$again"
fi

# The Windows package: the program and the texts as Notepad shows them
# (UTF-8 with a byte order mark, CR LF), its English page among them.
if [ -f "$build/y2kpatch.exe" ]; then
  zip=$(ls "$build"/y2kpatch-*-win32.zip)
  listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt LIESMICH.txt README.txt y2kpatch.exe y2kundo.exe " ] ||
    fail "$zip holds: $listing"
  text=$(mktemp)
  unzip -p "$zip" LIESMICH.txt > "$text"
  check_notepad_text "the Windows LIESMICH.txt" "$text" \
    "$source/docs/LIESMICH.txt"
  unzip -p "$zip" README.txt > "$text"
  check_notepad_text "the Windows README.txt" "$text" "$pages/windows.md"
  rm -f "$text"
fi

# The browser's package: LIESMICH names each page it holds, and tells how
# to open it; its English page is the browser's.
for zip in "$build"/y2kpatch-*-web.zip; do
  [ -f "$zip" ] || continue
  html=$(unzip -Z1 "$zip" | grep '\.html$')
  [ -n "$html" ] || fail "$zip holds no page"
  for page in $html; do
    grep -qF -- "$page" "$source/docs/LIESMICH.txt" || fail "LIESMICH.TXT does not name $page"
  done
  text=$(mktemp)
  unzip -p "$zip" README.txt > "$text"
  check_notepad_text "the web README.txt" "$text" "$pages/browser.md"
  rm -f "$text"
done

# The install names the documentation under the prefix it was given.
prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for installed in bin/y2kpatch bin/y2kundo share/man/man1/y2kpatch.1.gz \
  share/man/man1/y2kundo.1.gz share/doc/y2kpatch/LIESMICH.txt \
  share/doc/y2kpatch/README.md share/doc/y2kpatch/copyright; do
  [ -f "$prefix/$installed" ] || fail "cmake --install left out $installed"
done
cmp -s "$prefix/share/doc/y2kpatch/README.md" "$pages/linux.md" ||
  fail "the installed README.md is not docs/linux.md and docs/FAQ.md"
for text in LIESMICH.txt README.md; do
  zcat "$prefix/share/man/man1/y2kpatch.1.gz" | grep -qF "$prefix/share/doc/y2kpatch/$text" ||
    fail "the installed manual page does not name $prefix/share/doc/y2kpatch/$text"
done
rm -rf "$prefix"

# The static programs for any Linux, a tarball for each machine: a prefix's
# tree in one folder, files only (no entry for a folder, which would change
# the folders it is unpacked into), programs for that machine, and the same
# bytes from a second build.
programs="y2kpatch y2kundo"
for tarball in "$build"/y2kpatch-*-linux-*.tar.gz; do
  [ -f "$tarball" ] || continue
  folder=$(basename "$tarball" .tar.gz)
  machine=${folder##*-linux-}
  static=$build/static-$machine
  [ -d "$static" ] || static=$build/static
  expected=""
  for program in $programs; do
    expected="$expected $folder/bin/$program $folder/share/man/man1/$program.1.gz"
  done
  # shellcheck disable=SC2086 # the list splits at its blanks, as meant
  expected=$(printf '%s\n' $expected "$folder/share/doc/y2kpatch/LIESMICH.txt" \
    "$folder/share/doc/y2kpatch/README.md" "$folder/share/doc/y2kpatch/copyright" |
    LC_ALL=C sort | tr '\n' ' ')
  listing=$(tar -tzf "$tarball" | LC_ALL=C sort | tr '\n' ' ')
  [ "$listing" = "$expected" ] || fail "$tarball holds: $listing"
  tar -xOzf "$tarball" "$folder/share/doc/y2kpatch/README.md" | cmp -s - "$pages/linux.md" ||
    fail "$folder's README.md is not docs/linux.md and docs/FAQ.md"
  case $machine in
    x86_64) kind="x86-64" ;;
    aarch64) kind="ARM aarch64" ;;
    armhf) kind="ARM, EABI5" ;;
    *) kind="?" ;;
  esac
  for text in LIESMICH.txt README.md; do
    tar -xOzf "$tarball" "$folder/share/man/man1/y2kpatch.1.gz" | zcat |
      grep -qF "/usr/local/share/doc/y2kpatch/$text" ||
      fail "$folder's manual page does not name /usr/local/share/doc/y2kpatch/$text"
  done
  paths="" manuals=""
  for program in $programs; do
    described=$(file -b "$static/$program")
    case $described in
      *"$kind"*"statically linked, stripped"*) ;;
      *) fail "$static/$program is not a static, stripped $kind program: $described" ;;
    esac
    LC_ALL=C grep -qF "$build" "$static/$program" &&
      fail "$static/$program names the build folder"
    paths="$paths;$static/$program"
    manuals="$manuals;$build/linux-package/$program.1"
  done
  # armhf: ARMv7 with VFP, passing floating point in its registers.
  if [ "$machine" = armhf ]; then
    attributes=$(readelf -A "$static/y2kpatch")
    for tag in "Tag_CPU_arch: v7" "Tag_ABI_VFP_args: VFP registers"; do
      echo "$attributes" | grep -qF "$tag" || fail "$static/y2kpatch lacks $tag"
    done
  fi
  again=$(mktemp -d)
  { (umask 077 && cmake -DOUT="$again/$folder.tar.gz" -DSTAGING="$again/staging" \
    -DFOLDER="$folder" "-DPROGRAMS=${paths#;}" "-DMANUALS=${manuals#;}" \
    -DLIESMICH="$source/docs/LIESMICH.txt" -DREADME="$build/linux-package/README.md" \
    -DLICENSE="$source/LICENSE" \
    -P "$source/cmake/scripts/tarball.cmake") &&
    cmp -s "$tarball" "$again/$folder.tar.gz"; } || fail "a second $folder.tar.gz differs"
  rm -rf "$again"
done

# SHA256SUMS beside the packages: every one listed, each line as
# sha256sum -c takes it, a damaged package found, and the same bytes from a
# second build.
packages=$(for package in "$build"/Y2KPATCH.ZIP "$build"/*.zip "$build"/*.tar.gz; do
  [ -f "$package" ] && basename "$package"
done | LC_ALL=C sort)
sums=$build/SHA256SUMS
if [ -n "$packages" ] && [ ! -f "$sums" ]; then
  fail "no SHA256SUMS beside the packages"
elif [ -n "$packages" ]; then
  listed=$(sed 's/^[0-9a-f]\{64\}  //' "$sums" | tr '\n' ' ')
  [ "$listed" = "$(echo "$packages" | tr '\n' ' ')" ] ||
    fail "SHA256SUMS lists: $listed"
  (cd "$build" && sha256sum --strict -c SHA256SUMS >/dev/null) ||
    fail "sha256sum -c SHA256SUMS fails on the packages"
  copy=$(mktemp -d)
  files=""
  for package in $packages; do
    cp "$build/$package" "$copy/"
    files="$files;$build/$package"
  done
  cp "$sums" "$copy/"
  first=$(echo "$packages" | head -n 1)
  printf 'x' | dd of="$copy/$first" bs=1 seek=100 conv=notrunc status=none
  (cd "$copy" && sha256sum -c SHA256SUMS >/dev/null 2>&1) &&
    fail "sha256sum -c SHA256SUMS takes a damaged $first"
  { cmake -DOUT="$copy/again" "-DFILES=${files#;}" -P "$source/cmake/scripts/checksums.cmake" &&
    cmp -s "$sums" "$copy/again"; } || fail "a second SHA256SUMS differs"
  rm -rf "$copy"
fi

rm -rf "$pages"
finish
