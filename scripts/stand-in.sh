# The target's facts for the shell, and a generated stand-in for it, never
# a copy of a real program. Sourced by scripts/try and by the tests.
supported_length=825619
site=113213

# make_stand_in FILE: a file of the supported length with "19" at the site.
make_stand_in() {
  yes 'Generated stand-in for VELK1.EXE. ' | head -c "$supported_length" > "$1"
  printf '19' | dd of="$1" bs=1 seek="$site" conv=notrunc status=none
}
