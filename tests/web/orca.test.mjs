// Both pages as a blind user hears them: the Orca screen reader with a
// German voice (orca.mjs), in Firefox ESR (the file chooser and the
// download) and in Chromium (the folder picker and its prompts), each
// driven by keys as a user types them, waiting for the speech to end before
// the next. At every step each new line of the dialogue is heard exactly
// once, in order, in German, and keys that move and read answer nothing.
// Environment: Y2K_PAGES, Y2K_FIXTURES, Y2K_FIREFOX, Y2K_CHROMIUM.
import assert from 'node:assert/strict';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';

import {fileUrl} from './chromium.mjs';
import {describeBytes, gained, notes, rows, state} from './fixtures.mjs';
import {openBrowser, startDesktop} from './orca.mjs';

const title = {y2kpatch: 'Y2K-Patch für VELK 1.63c',
               y2kundo: 'Rücknahme des Y2K-Patches für VELK 1.63c'};
const blank = rows.dialogue.replace(/[^\n]/g, ' ');
// The keys a screen reader's user reads and moves with in the answer field.
const readingKeys = ['Down', 'Up', 'Home', 'End', 'Page_Down', 'Page_Up', 'ctrl+Home'];

// The lines heard among all that Orca said: its utterances split at line
// ends, and pieces of a line that it said apart joined again; what is no
// line of the page (Orca's own words, the keys it echoes) is left out.
function heardLines(utterances, lines) {
  const known = new Set(lines);
  const pieces = utterances.flatMap((u) => u.text.split('\n').map((piece) => ({
    text: piece.trim(), language: u.language}))).filter((piece) => piece.text);
  const heard = [];
  for (let i = 0; i < pieces.length; ++i) {
    let text = pieces[i].text;
    let last = i;
    while (!known.has(text) && last + 1 < pieces.length &&
           [...known].some((line) => line.startsWith(`${text} `))) {
      text = `${text} ${pieces[++last].text}`;
    }
    if (!known.has(text)) continue;
    const languages = new Set(pieces.slice(i, last + 1).map((piece) => piece.language));
    heard.push(`${text} [${[...languages].join(',')}]`);
    i = last;
  }
  return heard;
}

const inGerman = (lines) => lines.map((line) => `${line} [de]`);

// How the user answers the chooser that the key opened: its place put
// into the location field after Ctrl+L, the stand-in's path pasted into
// Firefox's file chooser (typed, it races the field's completion there),
// its folder's typed into Chromium's folder picker (which takes no paste
// there), and Allow in the prompt that follows.
async function enterPlace(desktop, place, how) {
  await desktop.quiet();
  desktop.key('ctrl+l');
  await sleep(500);
  desktop[how](place);
  await sleep(500);
  desktop.key('Return');
}
const choose = {
  firefox: (desktop, file) => enterPlace(desktop, file, 'paste'),
  chromium: async (desktop, file) => {
    await enterPlace(desktop, `${join(file, '..')}/`, 'type');
    await allow(desktop);
  },
};
async function allow(desktop) {
  await desktop.quiet();
  desktop.key('Tab');
  desktop.key('Return');
}

// Each case: a page, the stand-in it finds, and the steps, each what the
// user does and the lines the page says for it.
function cases(engine) {
  const inPlace = engine === 'chromium';
  const unpatched = state('y2kpatch', 'unpatched');
  const undone = state('y2kundo', 'patched');
  const patchedRows = unpatched.rows;
  const asked = [title.y2kpatch, ...gained(blank, rows.dialogue), notes.whatToChoose(inPlace)];
  return [
    {program: 'y2kpatch', file: unpatched.before,
     after: unpatched.after, steps: [
       {name: 'the load', loads: true, lines: asked},
       {name: 'keys that read', keys: readingKeys, reading: true, lines: []},
       {name: 'n', keys: ['n'], lines: gained(rows.dialogue, rows.declined)},
       {name: 'a reload', keys: ['F5'], loads: true, lines: asked},
       {name: 'j, the chooser and the outcome', keys: ['j'], choose: true, lines: (() => {
         const lines = gained(rows.dialogue, patchedRows);
         // The copy is offered at the commit, before the success line.
         if (!inPlace) lines.splice(-1, 0, notes.copyOffered('velk1.exe'));
         return lines;
       })()},
     ]},
    {program: 'y2kundo', file: undone.before, after: undone.after, steps: [
      {name: 'the load', loads: true, lines: [...gained(blank, rows.undo_heading),
                                 inPlace ? notes.chooseFolder : notes.chooseFile]},
      {name: 'a key, the chooser and the question', keys: ['Return'], choose: true,
       lines: gained(rows.undo_heading, undone.question)},
      {name: 'keys that read', keys: readingKeys, reading: true, lines: []},
      {name: 'j and the outcome', keys: ['j'], allow: inPlace, lines: (() => {
        const lines = gained(undone.question, undone.rows);
        if (!inPlace) lines.splice(-1, 0, notes.undoneCopyOffered('velk1.exe'));
        return lines;
      })()},
    ]},
  ];
}

for (const engine of ['firefox', 'chromium']) {
  describe(`Orca in ${engine === 'firefox' ? 'Firefox ESR' : 'Chromium'}`, () => {
    let desktop;
    before(async () => {
      desktop = await startDesktop();
    });
    // The desktop's folder, with all that was said, kept where a case failed.
    let failed = false;
    after(() => {
      desktop?.stop();
      if (!failed) desktop?.remove();
    });

    for (const c of cases(engine)) {
      test(`${c.program}.html: every line heard once, in order, in German`, async () => {
        // Each folder's name begins with a letter of its own, so that the
        // chooser's completion of a typed path stays unambiguous.
        const velk = join(desktop.folder, c.program === 'y2kpatch' ? 'patch' : 'undo');
        const downloads = join(desktop.folder, `downloads-${c.program}`);
        mkdirSync(velk);
        mkdirSync(downloads);
        const file = join(velk, 'velk1.exe');
        writeFileSync(file, c.file);
        const close = openBrowser(desktop, engine, fileUrl(c.program), velk, downloads);
        try {
          const known = [...new Set(c.steps.flatMap((s) => s.lines))];
          const heard = [];
          let saidBefore = [];
          for (const step of c.steps) {
            const from = desktop.spoken().length;
            if (step.keys) {
              for (const key of step.keys) {
                desktop.key(key);
                await desktop.quiet(1);
              }
            } else {
              await sleep(3000);
            }
            if (step.choose) await choose[engine](desktop, file);
            if (step.allow) await allow(desktop);
            await desktop.quiet();
            const lines = heardLines(desktop.spoken().slice(from), known);
            // Read again at the user's keys: only what was said before.
            heard.push({step: step.name, lines: step.reading ?
              lines.filter((line) => !inGerman(saidBefore).includes(line)) : lines});
            saidBefore = step.loads ? step.lines : [...saidBefore, ...step.lines];
          }
          assert.deepEqual(heard, c.steps.map((s) => ({step: s.name, lines: inGerman(s.lines)})),
                           `see ${desktop.folder}`);
          const result = readFileSync(engine === 'chromium' ? file : join(downloads, 'velk1.exe'));
          assert.deepEqual(describeBytes(result), describeBytes(c.after));
        } catch (e) {
          failed = true;
          throw e;
        } finally {
          close();
        }
      });
    }
  });
}
