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
import {asks, asksForTheChoice, ended, notes, readPage, rows, state} from './fixtures.mjs';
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

  test('readable: at least 12 CSS pixels, the 80 columns scrolling sideways', async () => {
    const context = await browser.newContext(phone);
    const page = await openPage(context, 'y2kpatch', [[withoutPicker]]);
    await page.waitForFunction(asks);
    const seen = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const display = document.getElementById('display');
      const style = getComputedStyle(screen);
      return {
        fontSize: parseFloat(style.fontSize),
        rows: Math.round(screen.getBoundingClientRect().height / parseFloat(style.lineHeight)),
        scrolls: display.scrollWidth > display.clientWidth,
        pageWidth: document.documentElement.scrollWidth,
        innerWidth,
      };
    });
    assert.ok(seen.fontSize >= 12, `text of ${seen.fontSize} CSS px`);
    assert.equal(seen.rows, 25);
    assert.ok(seen.scrolls, 'the screen does not scroll sideways');
    // Only the screen scrolls; the lines below it fit the phone.
    assert.equal(seen.pageWidth, seen.innerWidth);
    await context.close();
  });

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
      return {
        font: parseFloat(getComputedStyle(screen).fontSize) * devicePixelRatio,
        column: screen.getBoundingClientRect().width / 80 * devicePixelRatio,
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

// The lines a screen that was before has gained: each row new, or the rest
// of one that grew.
function gained(before, after) {
  const [b, a] = [before.split('\n'), after.split('\n')];
  const lines = [];
  for (let r = 0; r < a.length; ++r) {
    const [was, now] = [b[r].trimEnd(), a[r].trimEnd()];
    if (was === now) continue;
    const added = (was && now.startsWith(was) ? now.slice(was.length) : now).trim();
    if (added) lines.push(added);
  }
  return lines;
}

describe('a screen reader', () => {
  const blank = rows.dialogue.replace(/[^\n]/g, ' ');
  const flows = [
    {program: 'y2kpatch', state: state('y2kpatch', 'unpatched'), steps: [
      {wait: asks, rows: rows.dialogue, note: []},
      {key: 'j', wait: ended, rows: state('y2kpatch', 'unpatched').rows, note: []},
    ]},
    {program: 'y2kundo', state: state('y2kundo', 'patched'), steps: [
      {wait: asksForTheChoice, rows: rows.undo_heading, note: [notes.chooseFolder]},
      {key: 'Enter', wait: asks, rows: state('y2kundo', 'patched').question, note: []},
      {key: 'j', wait: ended, rows: state('y2kundo', 'patched').rows, note: []},
    ]},
  ];
  for (const flow of flows) {
    test(`${flow.program}.html: each new line once, at every step`, async () => {
      const context = await browser.newContext();
      await makeFolder(context, server.origin, {[flow.state.file]: flow.state.before});
      const page = await openPage(context, flow.program, [[replacePicker]]);
      let before = blank;
      const said = [];
      for (const step of flow.steps) {
        if (step.key) await page.keyboard.press(step.key);
        await page.waitForFunction(step.wait);
        assert.equal(await page.textContent('#screen'), step.rows);
        said.push(...gained(before, step.rows));
        before = step.rows;
        const {logs, elsewhere} = await heard(page);
        assert.deepEqual(logs, [{name: 'Bildschirm', entries: said},
                                {name: '', entries: step.note}]);
        // The screen itself is hidden: none of its rows is heard elsewhere.
        const screenLines = step.rows.split('\n').map((row) => row.trim()).filter(Boolean);
        assert.deepEqual(elsewhere.filter((text) => screenLines.includes(text.trim())), []);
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
