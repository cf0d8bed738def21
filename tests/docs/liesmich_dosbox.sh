# shellcheck shell=sh
# The DOSBox driver of check_liesmich_dos.sh, sourced by each step. "dos"
# reads DOS lines (dos_lines of checks.sh) and types them into one headless
# DOSBox session. Lines starting with "$ " are commands from LIESMICH, as
# written; the output of the n-th is in $out/n afterwards, with LF line
# ends. "$: " lines are LIESMICH's too, whose output nothing reads. Y2KPATCH
# and Y2KUNDO go through RUNNER.COM, which types a j ahead, as a user may,
# and leaves the exit status in $out/n.status and the screen, row by row,
# in $out/n.screen. "$= " lines are commands from LIESMICH whose output
# stays on the screen, and "@screen NAME" saves the screen as it is then in
# $out/NAME.screen (RUNNER.COM saves it after a program that only returns).
# DOSBox asks nothing: "@answer" lines are for the DOSes that do. Other
# lines are the test's own, typed as they are. "dos_as_nobody" runs the
# session as a normal user who owns the files: nobody, where the test runs
# as root, who may write any file.
out=$WORK/out
# Where @velk leads, A:'s folder, and the prompt in the trial's copy.
# shellcheck disable=SC2034 # read by the steps
velk=$HOME/velk floppy=$HOME/stick velktest_prompt='C:\VELKTEST>'
setup_lines() {
  case $1 in
    velk) printf '%s\n' '$: MOUNT C ~/velk' '$: C:' ;;
    pc) printf '%s\n' 'MOUNT C ~/system' 'MOUNT D ~/pc' ;;
    floppy)
      mkdir -p "$floppy"
      printf '%s\n' '$: MOUNT A ~/stick -t floppy'
      ;;
    image) printf '%s\n' '$: MOUNT C ~/velk' 'IMGMOUNT A C:\DISK.IMG -t floppy' 'A:' ;;
  esac
}
save_run() {
  for saved in SCREEN:SCR CURSOR:CUR STATUS:STA; do
    printf 'COPY C:\\%s.BIN Y:\\%s.%s > NUL\nDEL C:\\%s.BIN\n' \
      "${saved%:*}" "$1" "${saved#*:}" "${saved%:*}"
  done
}
dos_session() {
  rm -rf "$out"
  mkdir -p "$out" "$HOME/system"
  dos_lines > "$WORK/lines" || return 1
  cp "$RUNNER_COM" "$out/RUNNER.COM"
  printf '\303' > "$out/NOTHING.COM"
  n=0 names=
  {
    printf '[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n'
    printf '[cpu]\ncore=normal\ncycles=max\n[mixer]\nnosound=true\n'
    printf '[speaker]\npcspeaker=false\n[autoexec]\n'
    printf 'MOUNT Y "%s"\n' "$out"
    while IFS= read -r line; do
      case $line in
        '$ '* | '$= '* | '$: '*)
          command=$(recipe "$line") || return 1
          case $line in '$= '* | '$: '*) printf '%s\n' "$command"; continue ;; esac
          n=$((n + 1))
          names="$names $n"
          case $command in
            Y2KPATCH | Y2KUNDO)
              printf 'Y:\\RUNNER.COM %s.COM 246A > Y:\\%s.TXT\n' "$command" "$n"
              save_run "$n"
              ;;
            *) printf '%s > Y:\\%s.TXT\n' "$command" "$n" ;;
          esac
          ;;
        '@screen '*)
          printf 'Y:\\RUNNER.COM Y:\\NOTHING.COM\n'
          save_run "${line#@screen }"
          ;;
        '@answer '*) ;;
        *) printf '%s\n' "$line" ;;
      esac
    done < "$WORK/lines"
    printf 'exit\n'
  } > "$WORK/dosbox.conf" || return 1
  [ -z "$AS_USER" ] || chown -R 65534:65534 "$out"
  $AS_USER env HOME="$HOME" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 60 dosbox -conf "$WORK/dosbox.conf" > /dev/null 2>&1
  for i in $names; do
    tr -d '\r' < "$out/$i.TXT" > "$out/$i"
  done
  for status in "$out"/*.STA; do
    [ -f "$status" ] || continue
    i=$(basename "$status" .STA)
    od -An -tu1 -N1 "$status" | tr -d ' ' > "$out/$i.status"
    perl -0777 -ne 'my $s = join "", unpack "(a1x1)*", $_;
      print substr($s, $_ * 80, 80), "\n" for 0 .. 24' "$out/$i.SCR" |
      iconv -f CP437 -t UTF-8 > "$out/$i.screen"
  done
}
dos() { AS_USER="" dos_session; }
dos_as_nobody() {
  if [ "$(id -u)" -ne 0 ]; then dos; return; fi
  chown -R 65534:65534 "$HOME"
  chmod a+rx "$WORK"
  AS_USER="setpriv --reuid=65534 --regid=65534 --clear-groups" dos_session
}
said() { cat "$out/$1"; }
