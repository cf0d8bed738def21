#!/bin/sh
# The page's tests in headless Chromium (page.test.mjs). In CI a missing
# page, browser or package fails them; elsewhere it skips them (status 77),
# and scripts/test installs what they need.
# Usage: run_page_test.sh PAGE FIXTURE_TOOL
set -u
page=$1 fixtures=$2
here=$(cd "$(dirname "$0")" && pwd)
missing() {
  [ -n "${CI:-}" ] && { echo "FAIL: $1 is needed in CI"; exit 1; }
  echo "skipped: $1 missing; scripts/test installs it"
  exit 77
}
[ -f "$page" ] || missing "$page (emscripten builds it)"
command -v node >/dev/null 2>&1 || missing node
chromium=$(command -v chromium) || missing chromium
[ -f "$here/node_modules/playwright-core/package.json" ] ||
  missing "playwright-core (npm ci in tests/web)"
Y2K_PAGE=$page Y2K_WEB_FIXTURES=$fixtures Y2K_CHROMIUM=$chromium \
  exec node --test --test-reporter=tap "$here/page.test.mjs"
