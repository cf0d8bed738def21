# shellcheck shell=sh
# What each step of check_liesmich_freedos.sh sources. "dos" reads DOS lines
# and types them at FreeCOM's prompt, each once the prompt is there, in one
# FreeDOS session under qemu (freedos_session, $FREEDOS_SESSION): A: the
# boot floppy with ~/floppy's files, C: an empty hard disk (~/system), D:
# one with ~/pc's, B: the image $B_IMAGE where it is set; afterwards the
# folders hold what the drives do. Lines starting with "$ " are commands
# from LIESMICH, as written, each on a cleared screen; what the n-th wrote
# is in $out/n and the whole screen in $out/n.screen. Y2KPATCH and Y2KUNDO
# have their question answered with j once it is asked, and leave
# %ERRORLEVEL% in $out/n.status. "@answer QUESTION KEYS" after a command
# answers QUESTION with KEYS ("<enter>" for Enter) once it is on the
# screen. Other lines are the test's own, typed as they are.
out=$WORK/out
tab=$(printf '\t')
dos() {
  rm -rf "$out"
  mkdir -p "$out" "$HOME/system" "$HOME/floppy"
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
      '$ '*)
        command=$(recipe "$line") || return 1
        n=$((n + 1))
        case $command in
          Y2KPATCH | Y2KUNDO) pending="program$tab$n$tab$command$tab${text_prompt_cp437:?}${tab}j" ;;
          *) pending="run$tab$n$tab$command" ;;
        esac
        ;;
      *) printf 'type\t%s\n' "$line" ;;
    esac
  done > "$WORK/session" || return 1
  [ -z "$pending" ] || printf '%s\n' "$pending" >> "$WORK/session"
  set -- --a "$HOME/floppy" --c "$HOME/system" --d "$HOME/pc"
  [ -z "${B_IMAGE:-}" ] || set -- "$@" --b "$B_IMAGE"
  timeout 300 "$FREEDOS_SESSION" "$out" "$@" < "$WORK/session"
}
said() { cat "$out/$1"; }
