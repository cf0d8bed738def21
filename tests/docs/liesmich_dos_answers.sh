# shellcheck shell=sh
# What the DOSes of check_liesmich_dos.sh answer differently, each in its
# own words ($DOS: dosbox, freecom, msdos), for its steps, which source
# this beside their driver.
# shellcheck disable=SC2154 # $velk is the driver's

# DIR found no such file.
not_found() { # FILE OUTPUT
  case $DOS in
    dosbox) grep -q "$1 not found" "$2" ;;
    freecom) grep -qxF 'File not found.' "$2" ;;
    msdos) grep -qxF 'File not found' "$2" ;;
  esac
}

# COPY copied COUNT files, one of them FROM to TO: FreeCOM names each file
# and counts none, the others count.
copied() { # COUNT OUTPUT [FROM TO]
  case $DOS in
    dosbox) grep -qF "$1 File(s) copied." "$2" ;;
    msdos) grep -qxE " *$1 File\(s\) copied" "$2" ;;
    freecom)
      test "$(grep -c ' => ' "$2")" = "$1"
      [ $# -lt 4 ] || grep -qxF "$3 => $4" "$2"
      ;;
  esac
}

# How many of VELK1.EXE and VELK1.BAK DIR shows with the supported length,
# which MS-DOS 4.00 writes without a separator.
supported_lines() { # OUTPUT
  case $DOS in
    msdos) grep -c '^VELK1 *\(EXE\|BAK\) *825619 ' "$1" ;;
    *) grep -c '^VELK1 *\(EXE\|BAK\) *825,619 ' "$1" ;;
  esac
}

# COPY onto FILE: FreeCOM asks first, and the test answers N or Y; DOSBox
# and MS-DOS 4.00 copy over it without a word.
asked_to_overwrite() { # FILE OUTPUT
  case $DOS in
    freecom) grep -qF "Overwrite '$1' (Yes/No/All/Quit) ?" "$2" ;;
    *) ! grep -q Overwrite "$2" ;;
  esac
}

# DEL VELKTEST\*.* answered Y: FreeCOM and MS-DOS 4.00 ask first, DOSBox
# does not.
deleted_all() { # OUTPUT
  case $DOS in
    dosbox) test ! -s "$1" ;;
    freecom)
      grep -qF "Are you sure (Y/N)? Y" "$1"
      grep -qxF "5 files removed." "$1"
      ;;
    msdos)
      grep -qxF 'All files in directory will be deleted!' "$1"
      grep -qxF 'Are you sure (Y/N)?Y' "$1"
      ;;
  esac
}

# MD VELKTEST where it is there already, as a file or as a folder.
md_refused() { # OUTPUT
  case $DOS in
    dosbox) grep -q 'Unable to make' "$1" ;;
    freecom) grep -qxF "MKDIR failed for 'VELKTEST'." "$1" ;;
    msdos)
      if [ -d "$velk/VELKTEST" ]; then
        grep -qxF 'Directory already exists' "$1"
      else
        grep -qxF 'Unable to create directory' "$1"
      fi
      ;;
  esac
}

# CD VELKTEST where VELKTEST is a file.
cd_refused() { # OUTPUT
  case $DOS in
    dosbox) grep -q 'Unable to change' "$1" ;;
    freecom) grep -qxF "CHDIR failed for 'VELKTEST'." "$1" ;;
    msdos) grep -qxF 'Access denied  - VELKTEST' "$1" ;;
  esac
}
