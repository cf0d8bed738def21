#!/bin/sh
# The host's pty tables on the static programs for another machine, run by
# that machine's qemu-user: Y2K_PROGRAM (and Y2K_UNDO_PROGRAM, where a
# static y2kundo is built) name wrappers that start them. As for the static
# programs here, without the faults the shim injects, which only a
# dynamically linked program loads.
# Usage: under_qemu.sh HOST_TEST MACHINE QEMU FOLDER
set -u
host_test=$1 machine=$2 qemu=$3 folder=$4

# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
{ [ -n "$folder" ] && [ -f "$folder/y2kpatch" ]; } ||
  missing "the static y2kpatch for $machine (its cross compiler and musl)"
{ [ -n "$qemu" ] && [ -x "$qemu" ]; } || missing "qemu-user for $machine"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in y2kpatch y2kundo; do
  [ -f "$folder/$program" ] || continue
  printf '#!/bin/sh\nexec "%s" -0 %s "%s" "$@"\n' "$qemu" "$program" \
    "$folder/$program" > "$work/$program"
  chmod +x "$work/$program"
done
[ -f "$work/y2kundo" ] && export Y2K_UNDO_PROGRAM="$work/y2kundo"

# qemu-user keeps the host's first three real-time signals for itself and
# hands on the others two lower, so the one this case sends never reaches
# the program; on the machine itself it does, as it does here. The
# unreadable folders' cases cannot start the program at all: under a limit
# of four descriptors the wrapper's sh and qemu have none for themselves,
# and the user nobody may not enter the wrappers' folder.
Y2K_PROGRAM=$work/y2kpatch "$host_test" --gtest_brief=1 \
  --gtest_filter='-Injected*:Hostile.ARarelySentSignalEndsTheRunOnceTheTerminalIsRestored:Host/UnreadableFolder.*'
