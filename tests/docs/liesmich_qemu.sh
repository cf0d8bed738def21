# shellcheck shell=sh
# The driver of check_liesmich_dos.sh for the real kernels under qemu,
# FreeDOS with FreeCOM ($DOS freecom) and MS-DOS 4.00 with its COMMAND.COM
# ($DOS msdos), sourced by each step. "dos" reads DOS lines (dos_lines of
# checks.sh) and types them at the shell's prompt, each once the prompt is
# there, in one session (dos_session, $DOS_SESSION): A: the boot floppy
# with ~/floppy's files (no free cluster left where $FULL_A is set), C: a
# hard disk with ~/system's, D: one with ~/pc's, B: the image $B_IMAGE
# where it is set; afterwards the folders hold what the drives do. Lines
# starting with "$ " are commands from LIESMICH, as written, each on a
# cleared screen; what the n-th wrote is in $out/n and the whole screen in
# $out/n.screen. "$: " lines are LIESMICH's too, whose output nothing
# reads. Y2KPATCH and Y2KUNDO have their question answered with j once it
# is asked, and leave their exit status in $out/n.status. "@answer
# QUESTION KEYS" after a command answers QUESTION with KEYS ("<enter>" for
# Enter, "<ctrl-c>") once it is on the screen; "@screen NAME" saves the
# screen at the prompt in $out/NAME.screen. Other lines are the test's
# own, typed as they are.
out=$WORK/out
tab=$(printf '\t')
# Where @velk leads, A:'s folder, and the prompt in the trial's copy.
# shellcheck disable=SC2034 # read by the steps
velk=$HOME/pc/VELK floppy=$HOME/floppy velktest_prompt='D:\VELK\VELKTEST>'
setup_lines() {
  case $1 in
    velk) printf '%s\n' '$: D:' '$: CD \VELK' ;;
    image)
      B_IMAGE=$HOME/velk/DISK.IMG
      printf '%s\n' 'B:'
      ;;
  esac
}
dos() {
  rm -rf "$out"
  mkdir -p "$out" "$HOME/system" "$HOME/floppy"
  dos_lines > "$WORK/lines" || return 1
  n=0 pending=
  while IFS= read -r line; do
    case $line in
      '@answer '*)
        answer=${line#@answer }
        pending="$pending$tab${answer% *}$tab${answer##* }"
        continue
        ;;
    esac
    [ -z "$pending" ] || printf '%s\n' "$pending"
    pending=
    case $line in
      '$: '*)
        command=$(recipe "$line") || return 1
        printf 'type\t%s\n' "$command"
        ;;
      '$ '*)
        command=$(recipe "$line") || return 1
        n=$((n + 1))
        case $command in
          Y2KPATCH | Y2KUNDO) pending="program$tab$n$tab$command$tab${text_prompt_cp437:?}${tab}j" ;;
          *) pending="run$tab$n$tab$command" ;;
        esac
        ;;
      '@screen '*) printf 'screen\t%s\n' "${line#@screen }" ;;
      *) printf 'type\t%s\n' "$line" ;;
    esac
  done < "$WORK/lines" > "$WORK/session" || return 1
  [ -z "$pending" ] || printf '%s\n' "$pending" >> "$WORK/session"
  kernel=freedos
  [ "$DOS" = msdos ] && kernel=msdos4
  set -- --a "$HOME/floppy" --c "$HOME/system" --d "$HOME/pc"
  [ -z "${B_IMAGE:-}" ] || set -- "$@" --b "$B_IMAGE"
  [ -z "${FULL_A:-}" ] || set -- "$@" --full-a yes
  timeout 300 "$DOS_SESSION" "$kernel" "$out" "$@" < "$WORK/session"
}
said() { cat "$out/$1"; }
