// The pages' rows of the benchmark, in every engine that is there
// (Chromium, Firefox ESR, WebKitGTK): each page's size; its time from
// navigation to its first question in the document (y2kpatch.html's
// "Ja/Nein:", y2kundo.html's line that asks for the key that chooses)
// beside a plain page of the same text, the way one would write it by
// hand: no script, no style; and on y2kpatch.html the time from the key n
// to its outcome ("Ok..."). In each of the 21 rounds an engine opens both
// from the disk, in turns, and gives one ratio; the table has the medians.
// It measures; it never fails.
// Usage: node pages.mjs FIXTURES_TOOL PAGE...
// with the engines in Y2K_CHROMIUM, Y2K_FIREFOX, and Y2K_WEBKIT_DRIVER with
// Y2K_MINIBROWSER; an engine not named is left out with a line that says so.
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {basename, join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {pathToFileURL} from 'node:url';

// The browsers' drivers as the page's tests have them installed.
const require = createRequire(new URL('../tests/web/package.json', import.meta.url));

const rounds = 21;
const [fixtures, ...pages] = process.argv.slice(2);
const rows = JSON.parse(execFileSync(fixtures, ['rows']));
const facts = JSON.parse(execFileSync(fixtures, ['facts']));
// The last line of a no ("Ok...").
const outcome = rows.declined.split('\n').map((line) => line.trim()).filter(Boolean).pop();

// What each page shows first, and the text that says it is there.
const first = {
  'y2kpatch.html': {text: rows.dialogue, marker: facts.prompt, key: 'n'},
  'y2kundo.html': {
    text: rows.undo_heading + '\nDrücke eine Taste oder tippe auf den Bildschirm, um den ' +
        'Ordner von VELK zu wählen.',
    marker: 'Drücke eine Taste',
  },
};

// In the page, as its first script, from before the rest is parsed: the
// time since navigation at which the marker's text is in what the page
// shows (its screen, or the line below it; not its script), to be drawn in
// the next frame; and the time from the first key, as the first of the
// page's listeners hears it (what the browser takes to hand the key on is
// not the page's), to the outcome's text. Every engine runs it the same
// way, as part of the page.
function timeTheTexts(marker, outcome) {
  const times = window.y2kTimes = {};
  const shown = () =>
    [...document.querySelectorAll('pre, #note')].some((e) => e.textContent.includes(marker));
  const done = () =>
    [...document.querySelectorAll('pre')].some((e) => e.textContent.includes(outcome));
  const observer = new MutationObserver(() => {
    if (times.question === undefined && shown()) times.question = performance.now();
    if (times.key !== undefined && times.outcome === undefined && done()) {
      times.outcome = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document, {childList: true, subtree: true, characterData: true});
  window.addEventListener('keydown', (event) => {
    if (times.key === undefined) times.key = performance.now();
  }, true);
}

// A copy of the page with the timer as its first script, right after the
// character set.
function timed(html, marker, path) {
  const script = `<script>(${timeTheTexts})(${JSON.stringify(marker)}, ` +
      `${JSON.stringify(outcome)});</script>\n`;
  const charset = '<meta charset="utf-8">\n';
  const at = html.indexOf(charset) + charset.length;
  writeFileSync(path, html.slice(0, at) + script + html.slice(at));
  return pathToFileURL(path).href;
}

async function until(read, what) {
  for (let waited = 0; waited < 30000; waited += 5) {
    const value = await read();
    if (value !== undefined && value !== null) return value;
    await sleep(5);
  }
  throw new Error(`no ${what} within 30 s`);
}

// Each engine opens a page in a fresh context and gives a way to read the
// times and to press a key; playwright and puppeteer alike, so:
async function pageIn(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  return {
    times: () => page.evaluate(() => window.y2kTimes),
    press: (key) => page.keyboard.press(key),
    close: () => context.close(),
  };
}

async function chromium(executablePath) {
  const {chromium} = require('playwright-core');
  const browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    name: `Chromium ${browser.version().split('.')[0]}`,
    open: async (url) => pageIn(await browser.newContext(), url),
    stop: () => browser.close(),
  };
}

async function firefox(executablePath) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({browser: 'firefox', executablePath, headless: true});
  return {
    name: `Firefox ESR ${(await browser.version()).replace(/^\D*/, '').split('.')[0]}`,
    open: async (url) => pageIn(await browser.createBrowserContext(), url),
    stop: () => browser.close(),
  };
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// MiniBrowser on a virtual display, one session for every page: WebDriver
// opens no fresh context.
async function webkit(driverPath, miniBrowser) {
  const {Builder} = require('selenium-webdriver');
  const home = mkdtempSync(join(tmpdir(), 'y2kpatch-bench-webkit-'));
  const port = await freePort();
  const server = spawn('xvfb-run', ['-a', driverPath, `--port=${port}`],
                       {env: {...process.env, HOME: home}, detached: true, stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}`;
  await until(() => fetch(`${url}/status`).then((r) => (r.ok ? true : undefined),
                                                  () => undefined), 'WebKitWebDriver');
  const driver = await new Builder().usingServer(url).withCapabilities({
    'browserName': 'MiniBrowser',
    'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
  }).build();
  const version = (await driver.getCapabilities()).get('browserVersion') || '';
  return {
    name: `WebKitGTK ${version.split('.').slice(0, 2).join('.')}`,
    async open(pageUrl) {
      await driver.get(pageUrl);
      return {
        times: () => driver.executeScript('return window.y2kTimes;'),
        press: (key) => driver.actions().sendKeys(key).perform(),
        close: async () => {},
      };
    },
    async stop() {
      await driver.quit();
      const ended = new Promise((resolve) => server.once('exit', resolve));
      process.kill(-server.pid, 'SIGTERM');
      await Promise.race([ended, sleep(10000)]);
      rmSync(home, {recursive: true, force: true});
    },
  };
}

// The time to the marker, and with a key the time from it to the outcome.
async function load(engine, url, key) {
  const page = await engine.open(url);
  const times = await until(async () => {
    const t = await page.times();
    return t && t.question !== undefined ? t : undefined;
  }, 'question');
  let keyToOutcome;
  if (key) {
    await page.press(key);
    const after = await until(async () => {
      const t = await page.times();
      return t && t.outcome !== undefined ? t : undefined;
    }, 'outcome');
    keyToOutcome = after.outcome - after.key;
  }
  await page.close();
  return {question: times.question, keyToOutcome};
}

const escaped = (text) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;

async function measure(engine, copies) {
  const results = [];
  for (const {name, pageUrl, plainUrl, key} of copies) {
    await load(engine, pageUrl, key);
    await load(engine, plainUrl);
    const times = [], plainTimes = [], ratios = [], keys = [];
    for (let round = 0; round < rounds; ++round) {
      let a, b;
      if (round % 2 === 0) {
        a = await load(engine, pageUrl, key);
        b = await load(engine, plainUrl);
      } else {
        b = await load(engine, plainUrl);
        a = await load(engine, pageUrl, key);
      }
      times.push(a.question);
      plainTimes.push(b.question);
      ratios.push(a.question / b.question);
      if (key) keys.push(a.keyToOutcome);
    }
    results.push({name, time: median(times), plain: median(plainTimes), ratio: median(ratios),
                  key: key ? median(keys) : undefined, keyMean: key ? mean(keys) : undefined});
  }
  return results;
}

const folder = mkdtempSync(join(tmpdir(), 'y2kpatch-bench-pages-'));
const copies = pages.map((page) => {
  const name = basename(page);
  const {text, marker, key} = first[name];
  const plain = '<!DOCTYPE html>\n<html lang="de">\n<meta charset="utf-8">\n' +
      `<title>${name}</title>\n<pre>${escaped(text)}</pre>\n</html>\n`;
  return {
    name, key, size: statSync(page).size,
    pageUrl: timed(readFileSync(page, 'utf8'), marker, join(folder, name)),
    plainUrl: timed(plain, marker, join(folder, `plain-${name}`)),
  };
});

const env = process.env;
const engines = [
  ['Chromium', env.Y2K_CHROMIUM && (() => chromium(env.Y2K_CHROMIUM))],
  ['Firefox ESR', env.Y2K_FIREFOX && (() => firefox(env.Y2K_FIREFOX))],
  ['WebKitGTK', env.Y2K_WEBKIT_DRIVER && env.Y2K_MINIBROWSER &&
       (() => webkit(env.Y2K_WEBKIT_DRIVER, env.Y2K_MINIBROWSER))],
];
const measured = [];
for (const [label, start] of engines) {
  if (!start) {
    console.log(`(${label} is not there: its rows are left out.)`);
    continue;
  }
  const engine = await start();
  try {
    measured.push({engine: engine.name, results: await measure(engine, copies)});
  } finally {
    await engine.stop();
  }
}
rmSync(folder, {recursive: true, force: true});

const row = (figure, cell) =>
  console.log(`| ${figure} | ${copies.map((c, i) => cell(c, i)).join(' | ')} |`);
console.log(`| figure | ${copies.map((c) => c.name).join(' | ')} |`);
console.log(`|---|${copies.map(() => '---|').join('')}`);
row('size', (c) => `${c.size} bytes`);
for (const {engine, results} of measured) {
  row(`${engine}: navigation to the question / the plain page, median of ${rounds} rounds`,
      (c, i) => `${results[i].ratio.toFixed(2)} (${results[i].time.toFixed(1)} / ` +
                `${results[i].plain.toFixed(1)} ms)`);
  // Firefox and WebKit give the page whole milliseconds: below one, the
  // mean says more than the median.
  row(`${engine}: the key to its outcome, median (mean) of ${rounds}`,
      (c, i) => (results[i].key === undefined ? '' :
                 `${results[i].key.toFixed(1)} ms (${results[i].keyMean.toFixed(2)})`));
}
