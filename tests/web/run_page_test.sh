#!/bin/sh
# The page's tests in headless Chromium (page.test.mjs). In CI a missing
# page, browser or package fails them; elsewhere it skips them (status 77),
# and scripts/test installs what they need.
# Usage: run_page_test.sh PAGE FIXTURE_TOOL
set -u
page=$1 fixtures=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/checks.sh"
[ -f "$page" ] || missing "$page (emscripten builds it)" 77
command -v node >/dev/null 2>&1 || missing node 77
chromium=$(command -v chromium) || missing chromium 77
[ -f "$here/node_modules/playwright-core/package.json" ] ||
  missing "playwright-core (npm ci in tests/web)" 77
Y2K_PAGE=$page Y2K_WEB_FIXTURES=$fixtures Y2K_CHROMIUM=$chromium \
  exec node --test --test-reporter=tap "$here/page.test.mjs"
