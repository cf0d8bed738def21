// Both pages for every reader, in headless Chromium: on a phone (a tap
// brings up the soft keyboard, whose text decides, Android's keydown
// before it or not), readable there and zoomed, heard by a screen reader
// line by line from the accessibility tree, and axe-core with every rule
// it has, at each step of the dialogue.
// Environment: Y2K_PAGES, Y2K_FIXTURES, Y2K_CHROMIUM.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {after, before, describe, test} from 'node:test';

import {launchChromium, servePages} from './chromium.mjs';
import {asks, asksForTheChoice, ended, gained, notes, readPage, report, rows, state, status}
  from './fixtures.mjs';
import {makeFolder, replacePicker} from './folder.mjs';
import {tapScreen} from './touch.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
let server;
before(async () => {
  server = await servePages();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A phone: 360 by 740 CSS pixels, touch, and no folder picker.
const phone = {viewport: {width: 360, height: 740}, deviceScaleFactor: 3, isMobile: true,
               hasTouch: true};
const withoutPicker = () => delete window.showDirectoryPicker;

async function openPage(context, program, initScripts = []) {
  const page = await context.newPage();
  for (const [script, arg] of initScripts) await page.addInitScript(script, arg);
  // Listened for from the start, as playwright needs (see fallback's driver).
  page.fileChooser = new Promise((resolve) => page.once('filechooser', resolve));
  await page.goto(`${server.origin}/${program}.html`);
  return page;
}

// What an Android keyboard sends for a key: a keydown that names no key,
// then the text, typed or composed.
async function softKey(page, text, how) {
  const cdp = await page.context().newCDPSession(page);
  const unidentified = {key: 'Unidentified', code: '', windowsVirtualKeyCode: 229,
                        nativeVirtualKeyCode: 229};
  await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...unidentified});
  if (how === 'composed') {
    await cdp.send('Input.imeSetComposition',
                   {text, selectionStart: text.length, selectionEnd: text.length});
  } else {
    await cdp.send('Input.insertText', {text});
  }
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...unidentified});
}

describe('on a phone or tablet', () => {
  test('a tap on the screen focuses its text field, which asks for text', async () => {
    const context = await browser.newContext(phone);
    const page = await openPage(context, 'y2kpatch', [[withoutPicker]]);
    await page.waitForFunction(asks);
    await page.evaluate(() => document.activeElement.blur());
    await tapScreen(page);
    assert.deepEqual(await page.evaluate(() => {
      const field = document.activeElement;
      return {id: field.id, type: field.type, inputmode: field.inputMode,
              readOnly: field.readOnly};
    }), {id: 'keys', type: 'text', inputmode: 'text', readOnly: false});
    await context.close();
  });

  // j opens the chooser from the keydown's activation, as it must on a
  // phone; cancelled there, the screen shows the yes and nothing after it.
  const answers = [
    {name: 'typed j', key: (page) => softKey(page, 'j', 'typed'), yes: true},
    {name: 'composed J', key: (page) => softKey(page, 'J', 'composed'), yes: true},
    {name: 'typed n', key: (page) => softKey(page, 'n', 'typed'), yes: false},
    {name: 'a text of more than one character, jn', key: (page) => softKey(page, 'jn', 'typed'),
     yes: true},
    {name: 'a hardware key n into the focused field', key: (page) => page.keyboard.press('n'),
     yes: false},
    {name: 'a hardware key j into the focused field', key: (page) => page.keyboard.press('j'),
     yes: true},
  ];
  for (const a of answers) {
    test(`${a.name}: ${a.yes ? 'yes' : 'no'}`, async () => {
      const context = await browser.newContext(phone);
      const page = await openPage(context, 'y2kpatch', [[withoutPicker]]);
      await page.waitForFunction(asks);
      await tapScreen(page);
      await a.key(page);
      if (a.yes) await (await page.fileChooser).setFiles([]);
      await page.waitForFunction(ended);
      const shown = await page.evaluate(readPage);
      assert.equal(shown.screen, a.yes ? rows.confirmed : rows.declined);
      assert.deepEqual(shown.note, a.yes ? [notes.noFile] : []);
      assert.equal(await page.inputValue('#keys'), '');
      await context.close();
    });
  }

  // y2kundo.html: the tap opens the chooser and brings up no keyboard (the
  // field it focuses takes no text); the next tap does, for the answer.
  test('y2kundo.html: a tap chooses, the next brings up the keyboard for the answer',
       async () => {
         const context = await browser.newContext(phone);
         const page = await openPage(context, 'y2kundo', [[withoutPicker]]);
         await page.waitForFunction(asksForTheChoice);
         await page.evaluate(() => document.activeElement.blur());
         await tapScreen(page);
         assert.equal(await page.evaluate(() => document.getElementById('keys').readOnly), true);
         const patched = state('y2kundo', 'patched');
         const chooser = await page.fileChooser;
         await chooser.setFiles({name: patched.file, mimeType: 'application/octet-stream',
                                 buffer: patched.before});
         await page.waitForFunction(asks);
         await tapScreen(page);
         assert.equal(await page.evaluate(() => document.activeElement.readOnly), false);
         await softKey(page, 'n', 'typed');
         await page.waitForFunction(ended);
         assert.equal((await page.evaluate(readPage)).screen, state('y2kundo', 'declined').rows);
         await context.close();
       });

  // While a page waits for its answer on a touch screen, a line says where
  // to tap for the keyboard; with the key in, it goes.
  test('both pages say to tap for the keyboard while they ask', async () => {
    const context = await browser.newContext(phone);
    const undone = state('y2kundo', 'patched');
    for (const program of ['y2kpatch', 'y2kundo']) {
      const page = await openPage(context, program, [[withoutPicker]]);
      if (program === 'y2kundo') {
        await page.waitForFunction(asksForTheChoice);
        await tapScreen(page);
        await (await page.fileChooser).setFiles({
          name: undone.file, mimeType: 'application/octet-stream', buffer: undone.before});
      }
      await page.waitForFunction(asks);
      assert.deepEqual((await page.evaluate(readPage)).note, [
        ...(program === 'y2kpatch' ? [notes.whatToChoose(false)] : []), notes.tapForKeyboard]);
      await tapScreen(page);
      await softKey(page, 'n', 'typed');
      await page.waitForFunction(ended);
      assert.deepEqual((await page.evaluate(readPage)).note, []);
      await page.close();
    }
    await context.close();
  });

  // Narrower than the 80 columns, the lines wrap: every character within
  // the window, nothing to scroll sideways; wide, the 80 by 25 screen.
  const windows = [
    {name: 'this phone', ...phone, narrow: true},
    {name: 'a Pixel 7', viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625,
     isMobile: true, hasTouch: true, narrow: true},
    {name: 'an iPhone SE', viewport: {width: 375, height: 667}, deviceScaleFactor: 2,
     isMobile: true, hasTouch: true, narrow: true},
    {name: 'a wide window', viewport: {width: 1280, height: 800}, narrow: false},
  ];
  for (const {name, narrow, ...options} of windows) {
    test(`readable in ${name}: at least 12 CSS pixels, ${narrow ? 'wrapped' : '80 by 25'}`,
         async () => {
           const context = await browser.newContext(options);
           const page = await openPage(context, 'y2kpatch', [[withoutPicker]]);
           await page.waitForFunction(asks);
           const seen = await page.evaluate(() => {
             const screen = document.getElementById('screen');
             const display = document.getElementById('display');
             const style = getComputedStyle(screen);
             // Each word where it is drawn (the blanks after a row's text
             // hang past the edge, unseen).
             const printed = [];
             for (const row of screen.childNodes) {
               for (const word of row.data.matchAll(/\S+/g)) {
                 const range = document.createRange();
                 range.setStart(row, word.index);
                 range.setEnd(row, word.index + word[0].length);
                 printed.push(...range.getClientRects());
               }
             }
             const cell = document.createRange();
             cell.setStart(screen.firstChild, 0);
             cell.setEnd(screen.firstChild, 1);
             return {
               fontSize: parseFloat(style.fontSize),
               rows: Math.round(screen.getBoundingClientRect().height /
                                parseFloat(style.lineHeight)),
               columns: Math.round(screen.getBoundingClientRect().width /
                                   cell.getBoundingClientRect().width),
               scrolls: display.scrollWidth > display.clientWidth,
               rightmost: Math.max(...printed.map((r) => r.right)),
               pageWidth: document.documentElement.scrollWidth,
               innerWidth,
             };
           });
           assert.ok(seen.fontSize >= 12, `text of ${seen.fontSize} CSS px`);
           assert.equal(seen.scrolls, false);
           assert.equal(seen.pageWidth, seen.innerWidth);
           if (narrow) {
             assert.ok(seen.rows > 25, `${seen.rows} rows`);
             assert.ok(seen.rightmost <= seen.innerWidth, JSON.stringify(seen));
           } else {
             assert.deepEqual([seen.rows, seen.columns], [25, 80]);
           }
           await context.close();
         });
  }

  test('pinch zoom stays allowed', async () => {
    const context = await browser.newContext(phone);
    const page = await openPage(context, 'y2kpatch', [[withoutPicker]]);
    await page.waitForFunction(asks);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.synthesizePinchGesture', {x: 180, y: 300, scaleFactor: 2.5});
    assert.ok(await page.evaluate(() => visualViewport.scale) > 2);
    await context.close();
  });
});

// The browser's zoom on a window of 1280 by 800 device pixels: at 200 %
// the page has half as many CSS pixels, each of two device pixels.
test('at 200 % zoom the text is twice as large on the screen', async () => {
  const size = async (zoom) => {
    const context = await browser.newContext({
      viewport: {width: 1280 / zoom, height: 800 / zoom}, deviceScaleFactor: zoom});
    const page = await openPage(context, 'y2kpatch');
    await page.waitForFunction(asks);
    const seen = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const cell = document.createRange();
      cell.setStart(screen.firstChild, 0);
      cell.setEnd(screen.firstChild, 1);
      return {
        font: parseFloat(getComputedStyle(screen).fontSize) * devicePixelRatio,
        column: cell.getBoundingClientRect().width * devicePixelRatio,
      };
    });
    await context.close();
    return seen;
  };
  const [normal, zoomed] = [await size(1), await size(2)];
  assert.equal(zoomed.font, 2 * normal.font);
  assert.ok(Math.abs(zoomed.column - 2 * normal.column) < 0.5, JSON.stringify([normal, zoomed]));
});

// What a screen reader is given, from Chromium's accessibility tree: the
// entries of each log, and every text outside the logs and headings.
async function heard(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const logs = [];
  const elsewhere = [];
  const walk = (node, log, inHeading) => {
    const role = node.role?.value;
    if (role === 'log') {
      log = [];
      logs.push({name: node.name?.value || '', entries: log});
    }
    inHeading = inHeading || role === 'heading';
    if (!node.ignored && role === 'StaticText') {
      if (log) {
        log.push(node.name.value);
      } else if (!inHeading) {
        elsewhere.push(node.name.value);
      }
    }
    for (const id of node.childIds || []) walk(byId.get(id), log, inHeading);
  };
  walk(nodes[0], null, false);
  return {logs, elsewhere};
}

describe('a screen reader', () => {
  const blank = rows.dialogue.replace(/[^\n]/g, ' ');
  const title = {y2kpatch: 'Y2K-Patch für VELK 1.63c',
                 y2kundo: 'Rücknahme des Y2K-Patches für VELK 1.63c'};
  const flows = [
    {program: 'y2kpatch', state: state('y2kpatch', 'unpatched'), steps: [
      {wait: asks, rows: rows.dialogue, note: [notes.whatToChoose(true)]},
      {key: 'j', wait: ended, rows: state('y2kpatch', 'unpatched').rows, note: []},
    ]},
    {program: 'y2kundo', state: state('y2kundo', 'patched'), steps: [
      {wait: asksForTheChoice, rows: rows.undo_heading, note: [notes.chooseFolder]},
      {key: 'Enter', wait: asks, rows: state('y2kundo', 'patched').question, note: []},
      {key: 'j', wait: ended, rows: state('y2kundo', 'patched').rows, note: []},
    ]},
    {program: 'y2kpatch', name: 'two spellings', files: {
      'velk1.exe': state('y2kpatch', 'unpatched').before,
      'VELK1.EXE': state('y2kpatch', 'unpatched').before}, steps: [
      {wait: asks, rows: rows.dialogue, note: [notes.whatToChoose(true)]},
      {key: 'j', wait: ended, rows: rows.confirmed, note: [
        'Mehrere Schreibweisen gefunden: VELK1.EXE, velk1.exe. ' +
        'Benenne alle bis auf die von VELK benutzte um.',
        ...report(status.cannot_open).split('\n')]},
    ]},
  ];
  // One log, appended to only: the page's heading first, then each line the
  // screen gained and each line below it, once, in order; a batch of lines
  // in one entry, a line to each line of it.
  for (const flow of flows) {
    test(`${flow.program}.html${flow.name ? `, ${flow.name}` : ''}: each new line once, ` +
         'in order, at every step', async () => {
      const context = await browser.newContext();
      await makeFolder(context, server.origin,
                       flow.files || {[flow.state.file]: flow.state.before});
      const page = await openPage(context, flow.program, [[replacePicker]]);
      let before = blank;
      // The page's heading first, where the screen does not begin with it.
      const firstLine = gained(blank, flow.steps[0].rows)[0];
      const said = firstLine === title[flow.program] ? [] : [title[flow.program]];
      let entries = [];
      for (const step of flow.steps) {
        if (step.key) await page.keyboard.press(step.key);
        await page.waitForFunction(step.wait);
        assert.equal(await page.textContent('#screen'), step.rows);
        said.push(...gained(before, step.rows), ...step.note);
        before = step.rows;
        let shown;
        for (let tries = 0; tries < 50; ++tries) {
          shown = await heard(page);
          if (shown.logs[0]?.entries.join('\n').split('\n').length >= said.length) break;
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
        const {logs, elsewhere} = shown;
        assert.equal(logs.length, 1);
        assert.deepEqual(logs[0].name, '');
        assert.deepEqual(logs[0].entries.join('\n').split('\n'), said);
        assert.deepEqual(logs[0].entries.slice(0, entries.length), entries);
        entries = logs[0].entries;
        // The screen and the lines below it are hidden: none is heard
        // elsewhere.
        const shownLines = [...step.rows.split('\n'), ...step.note].map((row) => row.trim())
            .filter(Boolean);
        assert.deepEqual(elsewhere.filter((text) => shownLines.includes(text.trim())), []);
      }
      await context.close();
    });
  }
});

// axe-core in the page, every rule it has enabled: best practices, AAA and
// the experimental ones too.
async function violations(page) {
  return page.evaluate(async (source) => {
    if (!window.axe) (0, eval)(source);
    const rules = Object.fromEntries(
        window.axe.getRules().map((rule) => [rule.ruleId, {enabled: true}]));
    const results = await window.axe.run(document, {rules});
    return results.violations.map(
        (v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  }, axeSource);
}

describe('axe-core, every rule', () => {
  // Each: a page, how it is brought to the state, and the state's name.
  const patchAnswered = (key, s) => ({
    program: 'y2kpatch', files: s ? {[s.file]: s.before} : {},
    steps: [{wait: asks}, {key, wait: ended}],
  });
  const undoAnswered = (s, key) => ({
    program: 'y2kundo', files: s.present ? {[s.file]: s.before} : {},
    steps: [{wait: asksForTheChoice}, {key: 'Enter', wait: key ? asks : ended},
            ...(key ? [{key, wait: ended}] : [])],
  });
  const states = [
    {name: 'y2kpatch.html at the question', program: 'y2kpatch', steps: [{wait: asks}]},
    {name: 'y2kpatch.html after a no', ...patchAnswered('n', null)},
    ...['unpatched', 'patched', 'one_byte_long', 'absent'].map((name) => ({
      name: `y2kpatch.html, ${name}`, ...patchAnswered('j', state('y2kpatch', name).present ?
        state('y2kpatch', name) : null)})),
    {name: 'y2kpatch.html with a report below', program: 'y2kpatch',
     files: {'velk1.exe': state('y2kpatch', 'unpatched').before,
             'VELK1.EXE': state('y2kpatch', 'unpatched').before},
     steps: [{wait: asks}, {key: 'j', wait: ended}]},
    {name: 'y2kpatch.html while the folder picker is open', program: 'y2kpatch', hold: true,
     steps: [{wait: asks}, {key: 'j', wait: () => window.pickerCalls.length === 1}]},
    {name: 'y2kpatch.html while the file chooser is open', program: 'y2kpatch',
     fallback: true, steps: [{wait: asks}, {key: 'j', wait: () =>
       document.querySelector('input[type=file]') !== null}]},
    {name: 'y2kundo.html asking for the choice', program: 'y2kundo',
     steps: [{wait: asksForTheChoice}]},
    {name: 'y2kundo.html while the file chooser is open', program: 'y2kundo', fallback: true,
     steps: [{wait: asksForTheChoice}, {key: 'Enter', wait: () =>
       document.querySelector('input[type=file]') !== null}]},
    {name: 'y2kundo.html at the question', program: 'y2kundo',
     files: {'velk1.exe': state('y2kundo', 'patched').before},
     steps: [{wait: asksForTheChoice}, {key: 'Enter', wait: asks}]},
    {name: 'y2kundo.html after a no', ...undoAnswered(state('y2kundo', 'declined'), 'n')},
    {name: 'y2kundo.html undone', ...undoAnswered(state('y2kundo', 'patched'), 'j')},
    ...['unpatched', 'pair_21', 'absent'].map((name) => ({
      name: `y2kundo.html, ${name}`, ...undoAnswered(state('y2kundo', name))})),
  ];
  for (const s of states) {
    test(s.name, async () => {
      const context = await browser.newContext();
      await makeFolder(context, server.origin, s.files || {});
      const page = await openPage(context, s.program,
                                  [s.fallback ? [withoutPicker] : [replacePicker, {hold: s.hold}]]);
      for (const step of s.steps) {
        if (step.key) await page.keyboard.press(step.key);
        await page.waitForFunction(step.wait);
      }
      assert.deepEqual(await violations(page), []);
      await context.close();
    });
  }

  test('y2kpatch.html on a phone at the question', async () => {
    const context = await browser.newContext(phone);
    const page = await openPage(context, 'y2kpatch', [[withoutPicker]]);
    await page.waitForFunction(asks);
    assert.deepEqual(await violations(page), []);
    await context.close();
  });
});
