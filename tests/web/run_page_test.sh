#!/bin/sh
# The pages' tests in one engine: "chromium", both pages in place and all
# that Chromium alone can show (page.test.mjs, access.test.mjs); or the
# cases without the folder picker (fallback.test.mjs) in "fallback-chromium",
# "firefox" or "webkit"; or "orca", both pages heard through the Orca screen
# reader in Firefox ESR and Chromium (orca.test.mjs). In CI a missing page,
# browser or package fails them; elsewhere it skips them (status 77), and
# scripts/test installs what they need.
# Usage: run_page_test.sh SUITE PAGES_FOLDER FIXTURES_TOOL
set -u
suite=$1 pages=$2 fixtures=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/checks.sh"

for program in y2kpatch y2kundo; do
  [ -f "$pages/$program.html" ] || missing "$pages/$program.html (emscripten builds it)" 77
done
command -v node >/dev/null 2>&1 || missing node 77
package() {
  [ -f "$here/node_modules/$1/package.json" ] || missing "$1 (npm ci in tests/web)" 77
}
# Every engine's driver finds the pages through chromium.mjs.
package playwright-core
export Y2K_PAGES="$pages" Y2K_FIXTURES="$fixtures"

case $suite in
  chromium | fallback-chromium)
    Y2K_CHROMIUM=$(command -v chromium) || missing chromium 77
    export Y2K_CHROMIUM
    ;;
  firefox)
    Y2K_FIREFOX=$(command -v firefox-esr) || missing "firefox-esr" 77
    package puppeteer-core
    export Y2K_FIREFOX
    ;;
  webkit)
    Y2K_WEBKIT_DRIVER=$(command -v WebKitWebDriver) ||
      missing "WebKitWebDriver (Debian: webkit2gtk-driver)" 77
    command -v xvfb-run >/dev/null 2>&1 || missing "xvfb-run (Debian: xvfb)" 77
    command -v xauth >/dev/null 2>&1 || missing "xauth" 77
    Y2K_MINIBROWSER=""
    for browser in /usr/lib/*/webkit2gtk-4.1/MiniBrowser; do
      [ -x "$browser" ] && Y2K_MINIBROWSER=$browser
    done
    [ -n "$Y2K_MINIBROWSER" ] || missing "MiniBrowser (Debian: libwebkit2gtk-4.1-0)" 77
    package selenium-webdriver
    export Y2K_WEBKIT_DRIVER Y2K_MINIBROWSER
    ;;
  orca)
    Y2K_FIREFOX=$(command -v firefox-esr) || missing "firefox-esr" 77
    Y2K_CHROMIUM=$(command -v chromium) || missing chromium 77
    for tool in orca speech-dispatcher Xvfb openbox dbus-daemon xdotool xclip gsettings; do
      command -v "$tool" >/dev/null 2>&1 || missing "$tool (scripts/install-test-deps)" 77
    done
    [ -x /usr/lib/speech-dispatcher-modules/sd_generic ] ||
      missing "speech-dispatcher's generic module" 77
    [ -x /usr/libexec/at-spi-bus-launcher ] || missing "at-spi2-core" 77
    for portal in xdg-desktop-portal xdg-desktop-portal-gtk; do
      [ -x "/usr/libexec/$portal" ] || missing "$portal (scripts/install-test-deps)" 77
    done
    # Orca starts only where no other Orca of the same user runs.
    if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then
      missing "a desktop without another Orca of this user" 77
    fi
    export Y2K_FIREFOX Y2K_CHROMIUM
    exec node --test --test-reporter=tap "$here/orca.test.mjs"
    ;;
  *)
    echo "usage: run_page_test.sh chromium|fallback-chromium|firefox|webkit|orca PAGES FIXTURES" >&2
    exit 2
    ;;
esac

if [ "$suite" = chromium ]; then
  package axe-core
  exec node --test --test-reporter=tap "$here/page.test.mjs" "$here/access.test.mjs"
fi
export Y2K_ENGINE="${suite#fallback-}"
exec node --test --test-reporter=tap "$here/fallback.test.mjs"
