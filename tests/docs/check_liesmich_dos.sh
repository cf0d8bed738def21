#!/bin/sh
# LIESMICH's DOS recipes typed as they stand, on a generated VELK1.EXE in a
# scratch home, at one DOS: DOSBox, headless (dosbox), FreeCOM on FreeDOS's
# kernel (freecom) or MS-DOS 4.00's COMMAND.COM with its FC, ATTRIB and
# MORE (msdos), the last two under qemu. The steps are one list for every
# DOS (liesmich_dos_steps.sh), with what the DOSes answer differently
# (liesmich_dos_answers.sh); a driver for each (liesmich_dosbox.sh,
# liesmich_qemu.sh) types them. What each session leaves is checked by the
# host afterwards, as a user would check it on the host.
# Usage: check_liesmich_dos.sh DOS SOURCE_DIR FIXTURES Y2KPATCH.COM
#   Y2KUNDO.COM TOOL
# with TOOL RUNNER.COM for dosbox, dos_session for freecom and msdos.
set -u
export LC_ALL=C
DOS=$1
source=$(cd "$2" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
fixtures=$(absolute "$3")
y2kpatch_com=$(absolute "$4") y2kundo_com=$(absolute "$5") session_tool=$(absolute "$6")
liesmich=$source/docs/LIESMICH.txt
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
# shellcheck source=../support/checks.sh
. "$support/checks.sh"
load_target_facts

# kernel_files VARIABLE FOLDER WHAT FILE...: the kernel's files in FOLDER,
# or the check is skipped (status 77), and fails in CI.
kernel_files() {
  variable=$1 folder=$2 what=$3
  shift 3
  for file in "$@"; do
    [ -f "$folder/$file" ] && continue
    why="$what's files are not in $folder: set $variable to a folder with $*"
    [ -n "${CI:-}" ] && { echo "FAIL: $why"; exit 1; }
    echo "skipped: $why"
    exit 77
  done
}
case $DOS in
  dosbox)
    need dosbox mformat perl
    driver=liesmich_dosbox.sh
    ;;
  freecom)
    kernel_files Y2K_FREEDOS "${Y2K_FREEDOS:-$source/../shared/freedos}" \
      FreeDOS KERNEL.SYS COMMAND.COM BOOT144.BIN
    driver=liesmich_qemu.sh
    ;;
  msdos)
    kernel_files Y2K_MSDOS "${Y2K_MSDOS:-$source/../shared/msdos4}" \
      "MS-DOS 4.00" IO.SYS MSDOS.SYS COMMAND.COM MSBOOT.BIN FC.EXE \
      ATTRIB.EXE MORE.COM
    driver=liesmich_qemu.sh
    ;;
  *)
    echo "FAIL: no DOS $DOS"
    exit 1
    ;;
esac
if [ "$DOS" != dosbox ]; then
  for tool in qemu-system-i386 mkfs.fat mcopy mformat; do
    command -v "$tool" >/dev/null 2>&1 || missing "$tool" 77
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home

# step NAME DOS...: a step of liesmich_dos_steps.sh, where $DOS is among
# the DOSes named, in a fresh home with the driver's session.
step() {
  name=$1
  shift
  case " $* " in *" $DOS "*) ;; *) cat > /dev/null; return 0 ;; esac
  fresh_dos_home
  run_step "$name" 12 ". '$here/liesmich_dos_answers.sh'; . '$here/$driver'" \
    DOS="$DOS" HOME="$home" WORK="$work" LIESMICH="$liesmich" \
    RUNNER_COM="$session_tool" DOS_SESSION="$session_tool" \
    Y2KPATCH_COM="$y2kpatch_com" Y2KUNDO_COM="$y2kundo_com" \
    Y2K_FREEDOS="${Y2K_FREEDOS:-}" Y2K_MSDOS="${Y2K_MSDOS:-}"
}

# shellcheck source=liesmich_dos_steps.sh
. "$here/liesmich_dos_steps.sh"

finish
