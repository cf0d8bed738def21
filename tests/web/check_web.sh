#!/bin/sh
# y2kpatch.html, y2kundo.html and their zip: each page one file with its
# program inlined, nothing to load from elsewhere and the shell's one
# Content-Security-Policy, the same bytes from a second build; the zip with
# both pages and the texts as the Windows zip has them (UTF-8 with a byte
# order mark, CR LF), the same bytes from a second build. In CI a missing
# page fails; elsewhere it skips (status 77).
# Usage: check_web.sh BUILD_DIR SOURCE_DIR CMAKE SECOND_BUILD_DIR
set -u
build=$1 source=$2 cmake=$3 second=$4
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

policy=$(grep -F 'http-equiv="Content-Security-Policy"' "$source/src/web/page.html")
[ -n "$policy" ] || fail "the shell src/web/page.html has no Content-Security-Policy"
pages=""
for name in y2kpatch.html y2kundo.html; do
  page=$build/$name
  [ -f "$page" ] || missing "$page (emscripten builds it)" 77
  pages="$pages;$page"
  grep -q 'data:application/octet-stream;base64,AGFzbQ' "$page" ||
    fail "$name does not hold the program inlined"
  LC_ALL=C grep -qiE '<(script|link|img|iframe|object|embed)[^>]* (src|href)=' "$page" &&
    fail "$name loads something from elsewhere"
  sed -n '/<style>/,/<\/style>/p' "$page" | LC_ALL=C grep -qiE '@import|url\(' &&
    fail "$name styles with something from elsewhere"
  if [ "$(grep -c 'http-equiv' "$page")" != 1 ] || ! grep -qxF -- "$policy" "$page"; then
    fail "$name has not the shell's one Content-Security-Policy"
  fi
  cmp -s "$page" "$second/$name" || fail "a second $name differs"
done

again=$(mktemp -d)
zip=$(ls "$build"/y2kpatch-*-web.zip 2>/dev/null)
if [ -z "$zip" ]; then
  fail "no y2kpatch-*-web.zip"
else
  listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt LIESMICH.txt README.txt y2kpatch.html y2kundo.html " ] ||
    fail "$zip holds: $listing"
  for name in y2kpatch.html y2kundo.html; do
    unzip -p "$zip" "$name" | cmp -s - "$build/$name" || fail "$zip holds another $name"
  done
  unzip -p "$zip" LIESMICH.txt > "$again/LIESMICH.txt"
  check_notepad_text "the web LIESMICH.txt" "$again/LIESMICH.txt" \
    "$source/docs/LIESMICH.txt"
  { "$cmake" -DZIP="$(command -v zip)" -DOUT="$again/web.zip" \
    "-DFILES=${pages#;};$build/notepad/LIESMICH.txt;$build/notepad/LICENSE.txt;$build/web/README.txt" \
    -DSTAGING="$again/staging" -P "$source/cmake/scripts/zip.cmake" &&
    cmp -s "$zip" "$again/web.zip"; } || fail "a second $(basename "$zip") differs"
fi
rm -rf "$again"

finish
