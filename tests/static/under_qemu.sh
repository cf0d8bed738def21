#!/bin/sh
# The host's pty tables on the static y2kpatch for another machine, run by
# that machine's qemu-user: Y2K_PROGRAM names a wrapper that starts it. As
# for the static program here, without the faults the shim injects, which
# only a dynamically linked program loads.
# Usage: under_qemu.sh HOST_TEST MACHINE QEMU PROGRAM
set -u
host_test=$1 machine=$2 qemu=$3 program=$4

missing() {
  [ -n "${CI:-}" ] && { echo "FAIL: $1 is needed in CI"; exit 1; }
  echo "skipped: $1 missing; scripts/test installs it"
  exit 0
}
[ -n "$program" ] && [ -f "$program" ] ||
  missing "the static y2kpatch for $machine (its cross compiler and musl)"
[ -n "$qemu" ] && [ -x "$qemu" ] || missing "qemu-user for $machine"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec "%s" -0 y2kpatch "%s" "$@"\n' "$qemu" "$program" > "$work/y2kpatch"
chmod +x "$work/y2kpatch"

# qemu-user keeps the host's first three real-time signals for itself and
# hands on the others two lower, so the one this case sends never reaches
# the program; on the machine itself it does, as here.
Y2K_PROGRAM=$work/y2kpatch "$host_test" --gtest_brief=1 \
  --gtest_filter='-Injected*:Hostile.ARarelySentSignalEndsTheRunOnceTheTerminalIsRestored'
