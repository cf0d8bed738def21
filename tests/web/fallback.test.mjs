// Both pages without the File System Access API, as Firefox, Safari and
// every phone have them, in one engine (Y2K_ENGINE: chromium, firefox or
// webkit, each a driver in engines/ with the same few calls): the file
// chooser, the changed copy as a download under the chosen name, the
// chosen file untouched. Every case runs in every engine.
// Environment: Y2K_PAGES (the folder of both pages), Y2K_FIXTURES, and the
// engine's browser (see run_page_test.sh).
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';

import {asks, asksForTheChoice, describeBytes, ended, notes, readPage, rows, state}
  from './fixtures.mjs';

const {start} = await import(`./engines/${process.env.Y2K_ENGINE}.mjs`);

// In the page, once it asks: every copy it offers and every chooser it
// opens, counted.
function watch() {
  window.offered = 0;
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    window.offered += 1;
    return create.call(URL, blob);
  };
  window.choosers = 0;
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node.nodeName === 'INPUT' && node.type === 'file') window.choosers += 1;
      }
    }
  }).observe(document.body, {childList: true, subtree: true});
}
const counted = () => ({offered: window.offered, choosers: window.choosers});

async function until(session, condition) {
  for (let waited = 0; waited < 20000; waited += 50) {
    if (await session.evaluate(condition)) return;
    await sleep(50);
  }
  throw new Error(`the page never came to ${condition.name}`);
}

// A case chooses file (null: cancels the chooser; none: answers without
// one) and shows rows and note; download is the copy it offers, if any.
const chosen = (s) => ({file: s.file, bytes: s.before});
function patchCase(name) {
  const s = state('y2kpatch', name);
  return {
    name: `y2kpatch.html, ${name}`, program: 'y2kpatch', choose: chosen(s), rows: s.rows,
    download: s.changed ? s.after : null, note: s.changed ? [notes.copyOffered(s.file)] : [],
  };
}
const undone = state('y2kundo', 'patched');
const cases = [
  {name: 'y2kpatch.html, n', program: 'y2kpatch', key: 'n', rows: rows.declined, note: []},
  ...['unpatched', 'capitals', 'patched', 'one_byte_short', 'one_byte_long', 'pair_21']
      .map(patchCase),
  {name: 'y2kpatch.html, the chooser cancelled', program: 'y2kpatch', choose: null,
   rows: rows.confirmed, note: [notes.noFile]},
  {name: 'y2kundo.html, 20 put back as a download with 19', program: 'y2kundo',
   choose: chosen(undone), key: undone.key, rows: undone.rows, download: undone.after,
   note: [notes.undoneCopyOffered(undone.file)]},
  {name: 'y2kundo.html, the chooser cancelled', program: 'y2kundo', choose: null,
   rows: state('y2kundo', 'absent').rows, note: [notes.noFile]},
];

let engine;
let folder;
before(async () => {
  engine = await start();
  folder = mkdtempSync(join(tmpdir(), 'y2kpatch-chosen-'));
});
after(async () => {
  await engine?.stop();
  if (folder) rmSync(folder, {recursive: true, force: true});
});

for (const c of cases) {
  test(c.name, async () => {
    const path = c.choose ? join(folder, c.choose.file) : null;
    if (path) writeFileSync(path, c.choose.bytes);
    const session = await engine.open(c.program);
    try {
      if (c.program === 'y2kpatch') {
        await until(session, asks);
        await session.evaluate(watch);
        if (c.choose === undefined) {
          await session.press(c.key);
        } else {
          await session.pressAndChoose('j', path);
        }
      } else {
        // The first key only opens the chooser; the answer comes after.
        await until(session, asksForTheChoice);
        await session.evaluate(watch);
        await session.pressAndChoose('Enter', path);
        if (c.key) {
          await until(session, asks);
          await session.press(c.key);
        }
      }
      await until(session, ended);
      const shown = await session.evaluate(readPage);
      assert.equal(shown.screen, c.rows);
      assert.deepEqual(shown.note, c.note);
      assert.equal(shown.report, '');
      assert.equal(shown.status, 0);
      assert.deepEqual(await session.evaluate(counted),
                       {offered: c.download ? 1 : 0, choosers: c.choose === undefined ? 0 : 1});
      if (c.download) {
        const downloaded = await session.download();
        assert.equal(downloaded.name, c.choose.file);
        assert.deepEqual(describeBytes(downloaded.bytes), describeBytes(c.download));
      }
      if (path) assert.deepEqual(describeBytes(readFileSync(path)), describeBytes(c.choose.bytes));
    } finally {
      await session.close();
    }
  });
}
