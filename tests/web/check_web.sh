#!/bin/sh
# y2kpatch.html and its zip: one page with the program inlined and nothing
# to load from elsewhere, the same bytes from a second build; the zip with
# the page and the texts as the Windows zip has them (UTF-8 with a byte
# order mark, CR LF), the same bytes from a second build. In CI a missing
# page fails; elsewhere it skips (status 77).
# Usage: check_web.sh BUILD_DIR SOURCE_DIR CMAKE SECOND_PAGE
set -u
build=$1 source=$2 cmake=$3 second=$4
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

page=$build/y2kpatch.html
if [ ! -f "$page" ]; then
  [ -n "${CI:-}" ] && { echo "FAIL: emscripten is needed in CI"; exit 1; }
  echo "skipped: no $page (emscripten builds it; scripts/test installs it)"
  exit 77
fi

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
  text=$again/LIESMICH.txt
  unzip -p "$zip" LIESMICH.txt > "$text"
  [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] ||
    fail "the web LIESMICH.txt has no byte order mark"
  LC_ALL=C grep -qv "$(printf '\r')\$" "$text" &&
    fail "the web LIESMICH.txt has a line without CR LF"
  tail -c +4 "$text" | tr -d '\r' | cmp -s - "$source/docs/LIESMICH.txt" ||
    fail "the web LIESMICH.txt does not read back as its source"
  "$cmake" -DZIP="$(command -v zip)" -DOUT="$again/web.zip" \
    "-DFILES=$page;$build/web/LIESMICH.txt;$build/web/LICENSE.txt" \
    -DSTAGING="$again/staging" -P "$source/cmake/zip.cmake" &&
    cmp -s "$zip" "$again/web.zip" || fail "a second $(basename "$zip") differs"
fi
rm -rf "$again"

if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
[ "$failures" -eq 0 ]
