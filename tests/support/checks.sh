# What the check scripts share, sourced by each: failures counted and said
# once each, a missing tool that fails in CI and skips elsewhere, and the
# line that sums a check up.

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# missing WHAT [STATUS]: WHAT is needed and not there. In CI that fails;
# elsewhere the check is skipped, ending with STATUS (0 unless given; 77
# where ctest counts it as skipped).
missing() {
  [ -n "${CI:-}" ] && { echo "FAIL: $1 is needed in CI"; exit 1; }
  echo "skipped: $1 missing; scripts/test installs it"
  exit "${2:-0}"
}

# need TOOL...: each of them on PATH, or missing.
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing "$tool"
  done
}

# check_notepad_text NAME FILE SOURCE: a text as the Windows and web zips
# carry it, which Notepad and every other editor shows right: UTF-8 with a
# byte order mark and CR LF, reading back as SOURCE.
check_notepad_text() {
  [ "$(head -c 3 "$2" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] ||
    fail "$1 has no byte order mark"
  LC_ALL=C grep -qv "$(printf '\r')\$" "$2" && fail "$1 has a line without CR LF"
  tail -c +4 "$2" | tr -d '\r' | cmp -s - "$3" ||
    fail "$1 does not read back as its source"
}

# The check's last line, and its status.
finish() {
  if [ "$failures" -eq 0 ]; then
    echo "1 passed, 0 failed"
  else
    echo "0 passed, 1 failed"
  fi
  [ "$failures" -eq 0 ]
}
