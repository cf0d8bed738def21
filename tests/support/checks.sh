# shellcheck shell=sh
# What the check scripts share, sourced by each as "$support/checks.sh"
# ($support the absolute path of this folder): failures counted and said
# once each, a missing tool that fails in CI and skips elsewhere, the
# target's facts, the steps of the recipe checks, and the line that sums a
# check up.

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

# english_page SOURCE PLATFORM: a package's English page as it must read
# back: the platform's page in SOURCE/docs, a blank line, then the page of
# what is the same on every platform.
english_page() {
  cat "$1/docs/$2.md"
  echo
  cat "$1/docs/FAQ.md"
}

# The target's facts ($supported_length, $site) and generated stand-ins
# for it, from the fixtures tool that $fixtures names.
load_target_facts() {
  eval "$("${fixtures:?}" shell)" || { echo "FAIL: no facts from $fixtures"; exit 1; }
}
make_stand_in() { "${fixtures:?}" target 19 > "$1"; }
# site FILE: the pair at the patch site; set_site FILE PAIR writes one.
site() { dd if="$1" bs=1 skip="${site:?}" count=2 status=none; }
set_site() {
  printf '%s' "$2" | dd of="$1" bs=1 seek="${site:?}" conv=notrunc status=none
}

# The DOS recipe checks' home, fresh for each step: ~/velk with the target,
# the programs as the DOS package brings them ($y2kpatch_com, $y2kundo_com),
# LIESMICH ($liesmich) and a file beside them; ~/pc, a PC's drive with the
# same in \VELK; ~/floppy, an empty floppy. $home names it.
fresh_dos_home() {
  rm -rf "${home:?}"
  for velk in "$home/velk" "$home/pc/VELK"; do
    mkdir -p "$velk"
    make_stand_in "$velk/VELK1.EXE"
    cp "${y2kpatch_com:?}" "$velk/Y2KPATCH.COM"
    cp "${y2kundo_com:?}" "$velk/Y2KUNDO.COM"
    iconv -f UTF-8 -t CP437 "${liesmich:?}" | sed 's/$/\r/' > "$velk/LIESMICH.TXT"
    echo 'stand-in' > "$velk/VELK.CFG"
  done
  mkdir "$home/floppy"
}

# unpack_package_into FOLDER: in a recipe step, the DOS package as unpacked
# into FOLDER/Y2K, and ~/pc/VELK with a LIESMICH.TXT of VELK's own but
# without the programs yet.
unpack_package_into() {
  rm "$HOME/pc/VELK/Y2KPATCH.COM" "$HOME/pc/VELK/Y2KUNDO.COM"
  echo 'VELK: its own' > "$HOME/pc/VELK/LIESMICH.TXT"
  mkdir -p "$1/Y2K"
  cp "${Y2KPATCH_COM:?}" "$1/Y2K/Y2KPATCH.COM"
  cp "${Y2KUNDO_COM:?}" "$1/Y2K/Y2KUNDO.COM"
  echo 'the package' > "$1/Y2K/LIESMICH.TXT"
}

# recipe LINE: of a recipe line of a DOS session, "$ COMMAND", "$= COMMAND"
# or "$: COMMAND", prints COMMAND as LIESMICH ($LIESMICH) writes it; where
# LIESMICH lacks it, says so and returns 1.
recipe() {
  line=${1#'$ '}
  line=${line#'$= '}
  line=${line#'$: '}
  grep -qF -- "$line" "${LIESMICH:?}" || {
    echo "LIESMICH.TXT lacks: $line" >&2
    return 1
  }
  printf '%s\n' "$line"
}

# dos_lines: a DOS recipe step's lines (standard input) for the DOS its
# driver types them at ($DOS: dosbox, freecom, msdos), with "@only DOS,...:
# LINE" kept as LINE where $DOS is among them and left out elsewhere, and
# each of "@velk" (the way into VELK's folder), "@pc" (the PC's drives),
# "@floppy" (a floppy in A:) and "@image" (~/velk/DISK.IMG in a floppy
# drive, made current) replaced by what the driver's setup_lines prints
# for it. Run in the step's own shell: setup_lines may set variables.
dos_lines() {
  while IFS= read -r line; do
    case $line in
      '@only '*)
        only=${line#@only }
        only=${only%%: *}
        line=${line#*: }
        case ",$only," in *",$DOS,"*) ;; *) continue ;; esac
        ;;
    esac
    case $line in
      @velk | @pc | @floppy | @image) setup_lines "${line#@}" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
}

# run_step NAME TAIL PROLOGUE [VARIABLE=VALUE]...: a step of a recipe
# check. Its lines, from standard input, run after PROLOGUE and this file's
# helpers in one sh -x with set -e, in the environment plus the
# assignments given; a failure is counted, with the last TAIL lines of the
# trace, and returns 1. $work is the check's scratch folder.
run_step() {
  name=$1 tail=$2 prologue=$3
  shift 3
  {
    echo 'set -e'
    echo ". '${support:?}/checks.sh'"
    echo "fixtures='$fixtures'"
    echo 'load_target_facts'
    printf '%s\n' "$prologue"
    cat
  } > "${work:?}/step.sh"
  if ! env "$@" sh -x "$work/step.sh" > "$work/log" 2>&1; then
    fail "$name:"
    tail -n "$tail" "$work/log"
    return 1
  fi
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
