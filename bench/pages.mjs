// The pages' rows of the benchmark: each page's size, and its time from
// navigation to its first question on the screen (y2kpatch.html's
// "Ja/Nein:", y2kundo.html's line that asks for the key that chooses)
// beside a plain page of the same text, the way one would write it by
// hand: no script, no style. Each of the 11 rounds opens both from the disk
// in headless Chromium, in turns, and gives one ratio; the table has the
// medians. It measures; it never fails.
// Usage: node pages.mjs CHROMIUM FIXTURES_TOOL PAGE...
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {basename, join} from 'node:path';
import {pathToFileURL} from 'node:url';

// playwright-core as the page's tests have it installed.
const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const {chromium} = require('playwright-core');

const rounds = 11;
const [executablePath, fixtures, ...pages] = process.argv.slice(2);
const rows = JSON.parse(execFileSync(fixtures, ['rows']));
const facts = JSON.parse(execFileSync(fixtures, ['facts']));

// What each page shows first, and the text that says it is there.
const first = {
  'y2kpatch.html': {text: rows.dialogue, marker: facts.prompt},
  'y2kundo.html': {
    text: rows.undo_heading + '\nDrücke eine Taste oder tippe auf den Bildschirm, um den ' +
        'Ordner von VELK zu wählen.',
    marker: 'Drücke eine Taste',
  },
};

// In the page, from before it is parsed: the time since navigation at
// which the marker's text is in what the page shows (its screen, or the
// line below it; not its script), to be drawn in the next frame.
function timeTheText(marker) {
  new MutationObserver((records, observer) => {
    const shown = [...document.querySelectorAll('pre, #note')];
    if (!shown.some((element) => element.textContent.includes(marker))) return;
    observer.disconnect();
    window.shownAt = performance.now();
  }).observe(document, {childList: true, subtree: true, characterData: true});
}

async function timeToText(browser, url, marker) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(timeTheText, marker);
  await page.goto(url);
  await page.waitForFunction(() => window.shownAt !== undefined);
  const shownAt = await page.evaluate(() => window.shownAt);
  await context.close();
  return shownAt;
}

const escaped = (text) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const folder = mkdtempSync(join(tmpdir(), 'y2kpatch-bench-pages-'));
const browser = await chromium.launch({
  executablePath,
  args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const columns = [];
for (const page of pages) {
  const name = basename(page);
  const {text, marker} = first[name];
  const plain = join(folder, `plain-${name}`);
  writeFileSync(plain, '<!DOCTYPE html>\n<html lang="de">\n<meta charset="utf-8">\n' +
      `<title>${name}</title>\n<pre>${escaped(text)}</pre>\n</html>\n`);
  const [pageUrl, plainUrl] = [pathToFileURL(page).href, pathToFileURL(plain).href];
  await timeToText(browser, pageUrl, marker);
  await timeToText(browser, plainUrl, marker);
  const times = [], plainTimes = [], ratios = [];
  for (let round = 0; round < rounds; ++round) {
    let a, b;
    if (round % 2 === 0) {
      a = await timeToText(browser, pageUrl, marker);
      b = await timeToText(browser, plainUrl, marker);
    } else {
      b = await timeToText(browser, plainUrl, marker);
      a = await timeToText(browser, pageUrl, marker);
    }
    times.push(a);
    plainTimes.push(b);
    ratios.push(a / b);
  }
  columns.push({name, size: statSync(page).size, time: median(times),
                plain: median(plainTimes), ratio: median(ratios)});
}
await browser.close();
rmSync(folder, {recursive: true, force: true});

const row = (figure, cell) =>
  console.log(`| ${figure} | ${columns.map(cell).join(' | ')} |`);
console.log(`| figure | ${columns.map((c) => c.name).join(' | ')} |`);
console.log(`|---|${columns.map(() => '---|').join('')}`);
row('size', (c) => `${c.size} bytes`);
row(`navigation to the question, median of ${rounds}`, (c) => `${c.time.toFixed(1)} ms`);
row(`the plain page beside it, median of ${rounds}`, (c) => `${c.plain.toFixed(1)} ms`);
row(`page / plain page, median of ${rounds} rounds`, (c) => c.ratio.toFixed(2));
