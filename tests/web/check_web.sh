#!/bin/sh
# y2kpatch.html and its zip: one page with the program inlined and nothing
# to load from elsewhere, the same bytes from a second build; the zip with
# the page and the texts as the Windows zip has them (UTF-8 with a byte
# order mark, CR LF), the same bytes from a second build. In CI a missing
# page fails; elsewhere it skips (status 77).
# Usage: check_web.sh BUILD_DIR SOURCE_DIR CMAKE SECOND_PAGE
set -u
build=$1 source=$2 cmake=$3 second=$4
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

page=$build/y2kpatch.html
[ -f "$page" ] || missing "$page (emscripten builds it)" 77

grep -q 'data:application/octet-stream;base64,AGFzbQ' "$page" ||
  fail "y2kpatch.html does not hold the program inlined"
LC_ALL=C grep -qiE '<(script|link|img|iframe|object|embed)[^>]* (src|href)=' "$page" &&
  fail "y2kpatch.html loads something from elsewhere"
sed -n '/<style>/,/<\/style>/p' "$page" | LC_ALL=C grep -qiE '@import|url\(' &&
  fail "y2kpatch.html styles with something from elsewhere"

again=$(mktemp -d)
cmp -s "$page" "$second" || fail "a second y2kpatch.html differs"

zip=$(ls "$build"/y2kpatch-*-web.zip 2>/dev/null)
if [ -z "$zip" ]; then
  fail "no y2kpatch-*-web.zip"
else
  listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt LIESMICH.txt y2kpatch.html " ] || fail "$zip holds: $listing"
  unzip -p "$zip" y2kpatch.html | cmp -s - "$page" || fail "$zip holds another y2kpatch.html"
  unzip -p "$zip" LIESMICH.txt > "$again/LIESMICH.txt"
  check_notepad_text "the web LIESMICH.txt" "$again/LIESMICH.txt" \
    "$source/docs/LIESMICH.txt"
  { "$cmake" -DZIP="$(command -v zip)" -DOUT="$again/web.zip" \
    "-DFILES=$page;$build/notepad/LIESMICH.txt;$build/notepad/LICENSE.txt" \
    -DSTAGING="$again/staging" -P "$source/cmake/scripts/zip.cmake" &&
    cmp -s "$zip" "$again/web.zip"; } || fail "a second $(basename "$zip") differs"
fi
rm -rf "$again"

finish
