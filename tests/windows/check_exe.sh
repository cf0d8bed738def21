#!/bin/sh
# A program as Windows sees the file: a 32-bit x86 program that imports
# only the system's DLLs, with a manifest that runs it as the user who
# starts it on Windows 7 to 11, a version resource for Explorer's Details
# with its name and description, and the same bytes from a second build.
# Usage: check_exe.sh EXE OBJDUMP OBJCOPY SECOND_BUILD DESCRIPTION
set -u
exe=$1 objdump=$2 objcopy=$3 again=$4 description=$5
name=$(basename "$exe")
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

"$objdump" -f "$exe" | grep -q "file format pei-i386" ||
  fail "$name is not a 32-bit x86 program: $("$objdump" -f "$exe" | grep format)"
for dll in $("$objdump" -p "$exe" | awk '/DLL Name:/ {print $3}'); do
  case $dll in
    KERNEL32.dll | msvcrt.dll | USER32.dll | ADVAPI32.dll) ;;
    *) fail "$name imports $dll, which Windows does not bring" ;;
  esac
done

LC_ALL=C grep -q 'requestedExecutionLevel level="asInvoker"' "$exe" ||
  fail "the manifest does not ask for asInvoker"
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
  1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  LC_ALL=C grep -q "supportedOS Id=\"{$os}\"" "$exe" || fail "the manifest lacks supportedOS $os"
done

# The version strings, each name followed by its value (UTF-16 in the file).
strings=$(strings -el -n 1 "$exe" | tr '\n' '|')
for pair in "FileVersion|1.0.0" "ProductName|y2kpatch" "ProductVersion|1.0.0" \
  "OriginalFilename|$name" \
  "LegalCopyright|Copyright (c) 2026 The y2kpatch developers, MIT-Lizenz" \
  "FileDescription|$(printf '%s' "$description" | LC_ALL=C sed 's/[^ -~].*//')"; do
  case $strings in
    *"|$pair|"*) ;;
    *) fail "the version resource lacks $pair" ;;
  esac
done
resources=$(mktemp)
"$objcopy" -O binary --only-section=.rsrc "$exe" "$resources"
iconv -f UTF-16LE -t UTF-8 -c "$resources" 2>/dev/null | grep -aqF "$description" ||
  fail "the file description is not \"$description\""
rm -f "$resources"

cmp -s "$exe" "$again" || fail "a second $name differs"

finish
