// Both pages in headless Chromium, driven by playwright-core, in place: the
// key, every target state of each program in a picked folder (folder.mjs's
// stand-in), faults in the browser's file calls, the one write, and the
// pages opened from the disk with every request refused. Without the
// folder picker they run in every engine: fallback.test.mjs.
// Environment: Y2K_PAGES, Y2K_FIXTURES, Y2K_CHROMIUM.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {fileUrl, launchChromium, servePages} from './chromium.mjs';
import {allStates, asks, asksForTheChoice, describeBytes, ended, facts, keys, notes,
  readPage, report, rows, state, status, target} from './fixtures.mjs';
import {faults, lock, makeFolder, readFolder, replacePicker} from './folder.mjs';
import {tapScreen} from './touch.mjs';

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

async function openPage(context, program, initScripts, url = `${server.origin}/${program}.html`) {
  const page = await context.newPage();
  for (const [script, arg] of initScripts) await page.addInitScript(script, arg);
  await page.goto(url);
  return page;
}

// Waits for the run's end; what the page shows then, and how the picker
// was called.
async function outcome(page) {
  await page.waitForFunction(ended);
  return {
    ...await page.evaluate(readPage),
    pickerCalls: await page.evaluate(() => window.pickerCalls),
  };
}

// A key with a character that the US layout, which playwright types with,
// lacks: as a keyboard with that key sends it.
async function pressCharacter(page, character, code) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: character, text: character, code});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: character, code});
}

describe('the answer', () => {
  // The shared keys as a browser's keyboard sends them, and the page's own:
  // keys that name no character of code page 437, or several.
  const asPressed = {enter: 'Enter', esc: 'Escape', cursor_up: 'ArrowUp', f1: 'F1',
                     ctrl_c: 'Control+c', ctrl_break: 'Control+Pause'};
  const pressed = (k) => asPressed[k.name] || k.name;
  const noKeys = [
    ...keys.filter((k) => !k.yes && k.answers_on_pages).map(pressed),
    'N', 'Backspace', 'Space', 'Delete', 'F6', 'Insert', 'ä',
  ];
  for (const key of noKeys) {
    test(`${key} is no: the folder is never asked for`, async () => {
      const context = await browser.newContext();
      const page = await openPage(context, 'y2kpatch', [[replacePicker]]);
      await page.waitForFunction(asks);
      if (key === 'ä') {
        await pressCharacter(page, 'ä', 'Quote');
      } else {
        await page.keyboard.press(key);
      }
      const shown = await outcome(page);
      assert.equal(shown.screen, rows.declined);
      assert.deepEqual(shown.pickerCalls, []);
      assert.equal(shown.status, 0);
      assert.deepEqual([shown.note, shown.report], [[], '']);
      await context.close();
    });
  }

  // Keys to move, read and reload are the browser's and the screen
  // reader's: each is let through as it was, the question stays, and the n
  // after it is the answer.
  const browsersKeys = [
    ...keys.filter((k) => !k.answers_on_pages).map(pressed),
    'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Tab',
    'Shift+Tab', 'F5', 'Control+j', 'Control+r', 'Alt+j', 'Alt+ArrowLeft', 'Meta+j',
  ];
  const recordLetThrough = () => {
    window.letThrough = [];
    window.addEventListener('keydown', (e) => window.letThrough.push(!e.defaultPrevented));
  };
  for (const key of browsersKeys) {
    test(`${key} is left to the browser, no answer`, async () => {
      const context = await browser.newContext();
      const page = await openPage(context, 'y2kpatch', [[replacePicker], [recordLetThrough]]);
      await page.waitForFunction(asks);
      await page.keyboard.press(key);
      assert.equal(await page.textContent('#screen'), rows.dialogue);
      assert.ok((await page.evaluate(() => window.letThrough)).every(Boolean));
      await page.keyboard.press('n');
      const shown = await outcome(page);
      assert.equal(shown.screen, rows.declined);
      assert.deepEqual(shown.pickerCalls, []);
      await context.close();
    });
  }

  // A modifier alone is no key: the j after it is the answer.
  const yesKeys = [...keys.filter((k) => k.yes).map((k) => [k.name]), ['Shift', 'j'],
                   ['Control', 'AltGraph', 'CapsLock', 'j']];
  for (const pressed of yesKeys) {
    test(`${pressed.join(', ')}: yes`, async () => {
      const context = await browser.newContext();
      const setup = await makeFolder(context, server.origin, {});
      const page = await openPage(context, 'y2kpatch', [[replacePicker]]);
      await page.waitForFunction(asks);
      for (const key of pressed) await page.keyboard.press(key);
      const shown = await outcome(page);
      assert.equal(shown.screen, rows.confirmed);
      assert.deepEqual(shown.pickerCalls, [{mode: 'readwrite'}]);
      await setup.close();
      await context.close();
    });
  }

  // Keys pressed before the program has even started (it starts after the
  // page's first frame, held here until the test lets it, with the first
  // screen shown already): the first is the answer, the rest are left alone.
  test('the first key counts, pressed before the program runs', async () => {
    const context = await browser.newContext();
    const holdProgram = () => {
      const frame = window.requestAnimationFrame.bind(window);
      let held = [];
      window.requestAnimationFrame = (callback) => (held ? held.push(callback) : frame(callback));
      window.startProgram = () => {
        held.forEach(frame);
        held = null;
      };
    };
    const page = await openPage(context, 'y2kpatch', [[replacePicker], [holdProgram]]);
    await page.keyboard.press('n');
    await page.keyboard.press('j');
    assert.equal(await page.textContent('#screen'), rows.dialogue);
    await page.evaluate(() => window.startProgram());
    const shown = await outcome(page);
    assert.equal(shown.screen, rows.declined);
    assert.deepEqual(shown.pickerCalls, []);
    await context.close();
  });

  // A no's bell: one tone, made once the lines after it are shown (the
  // audio device can take longer to open than the whole run).
  test('a no rings the bell once, after its lines are shown', async () => {
    const context = await browser.newContext();
    const hearBells = () => {
      const Audio = window.AudioContext;
      window.bells = [];
      window.AudioContext = function() {
        window.bells.push(document.getElementById('screen').textContent);
        return new Audio();
      };
    };
    const page = await openPage(context, 'y2kpatch', [[replacePicker], [hearBells]]);
    await page.waitForFunction(asks);
    await page.keyboard.press('n');
    assert.equal((await outcome(page)).screen, rows.declined);
    await page.waitForFunction(() => window.bells.length > 0);
    assert.deepEqual(await page.evaluate(() => window.bells), [rows.declined]);
    await context.close();
  });
});

// A folder case: the files and folders it holds, how the picker answers,
// a fault, what the page shows (rows, status, report, note) and the files
// it holds afterwards (unchanged where after does not say).
async function runInFolder(program, c, answer) {
  const context = await browser.newContext();
  const setup = await makeFolder(context, server.origin, c.files, c.folders);
  if (c.lock) await lock(setup, c.lock);
  const scripts = [[replacePicker, {failure: c.picker || null}]];
  if (c.fault) scripts.push([faults[c.fault], c.faultWith]);
  const page = await openPage(context, program, scripts);
  await answer(page);
  const shown = await outcome(page);
  await page.close();
  assert.equal(shown.screen, c.rows);
  assert.equal(shown.status, c.status || 0);
  assert.equal(shown.report, c.report || '');
  assert.deepEqual(shown.note, c.note || []);
  assert.deepEqual(shown.pickerCalls, [{mode: program === 'y2kundo' ? 'read' : 'readwrite'}]);
  // Exactly these files and folders afterwards: the changed ones as the
  // case says, every other as it was, nothing left over.
  const expected = {};
  for (const [name, bytes] of Object.entries(c.files)) {
    expected[name] = describeBytes((c.after && c.after[name]) || bytes);
  }
  for (const name of c.folders || []) expected[name] = 'folder';
  assert.deepEqual(await readFolder(setup), expected);
  await context.close();
}

// A state of target_states.h as a folder case.
function stateCase(s) {
  return {
    name: s.name, files: s.present ? {[s.file]: s.before} : {},
    folders: s.folder ? [s.file] : [], rows: s.rows,
    after: s.changed ? {[s.file]: s.after} : null, key: s.key,
  };
}

const unpatched = state('y2kpatch', 'unpatched').before;
const patched = state('y2kpatch', 'unpatched').after;

describe('y2kpatch.html in the picked folder', () => {
  const cases = [
    ...allStates('y2kpatch').map(stateCase),
    {name: 'two spellings', files: {'velk1.exe': unpatched, 'VELK1.EXE': unpatched},
     rows: rows.confirmed, status: status.cannot_open, report: report(status.cannot_open),
     note: ['Mehrere Schreibweisen gefunden: VELK1.EXE, velk1.exe. ' +
            'Benenne alle bis auf die von VELK benutzte um.']},
    {name: 'the picker cancelled', picker: 'AbortError', files: {'velk1.exe': unpatched},
     rows: rows.confirmed, note: [notes.noFolder]},
    {name: 'the folder refused', picker: 'NotAllowedError', files: {'velk1.exe': unpatched},
     rows: rows.confirmed, status: status.cannot_open, report: report(status.cannot_open),
     note: ['Der Browser gibt den Ordner nicht frei (NotAllowedError).']},
    {name: 'write permission denied', fault: 'permissionDenied',
     files: {'velk1.exe': unpatched}, rows: rows.confirmed, status: status.cannot_open,
     report: report(status.cannot_open)},
    {name: 'the file locked', lock: 'velk1.exe', files: {'velk1.exe': unpatched},
     rows: rows.confirmed, status: status.cannot_open, report: report(status.cannot_open)},
    {name: 'a read that fails', fault: 'readFails', files: {'velk1.exe': unpatched},
     rows: rows.confirmed, status: status.io_error, report: report(status.io_error)},
    {name: 'a write that fails', fault: 'writeFails', files: {'velk1.exe': unpatched},
     rows: rows.patching, status: status.io_error, report: report(status.io_error)},
    {name: 'the quota exceeded', fault: 'quotaExceeded', files: {'velk1.exe': unpatched},
     rows: rows.patching, status: status.disk_full, report: report(status.disk_full)},
    {name: 'a commit that fails', fault: 'firstCloseFails', files: {'velk1.exe': unpatched},
     rows: rows.patching, status: status.io_error, report: report(status.io_error)},
    // The other writer's change kept, and not taken for the release.
    ...[['emptied', Buffer.alloc(0)], ['rewritten', target('10')]].map(([how, bytes]) => ({
      name: `${how} by another writer before the commit`, fault: 'anotherWriter',
      faultWith: bytes.toString('base64'), files: {'velk1.exe': unpatched},
      rows: rows.changed_while_written, after: {'velk1.exe': bytes}})),
  ];
  for (const c of cases) {
    test(c.name, () => runInFolder('y2kpatch', c, async (page) => {
      await page.waitForFunction(asks);
      await page.keyboard.press('j');
    }));
  }

  // The two bytes in one write at the site, and the success line only once
  // close() has committed them.
  test('one write of both bytes, committed before the success line', async () => {
    const context = await browser.newContext();
    const setup = await makeFolder(context, server.origin, {'velk1.exe': unpatched});
    const page = await openPage(context, 'y2kpatch', [[replacePicker], [faults.logAndHoldCommit]]);
    await page.waitForFunction(asks);
    await page.keyboard.press('j');
    await page.waitForFunction(() => window.fileCalls.includes('close'));
    assert.equal(await page.textContent('#screen'), rows.patching);
    // Beside it, the copy that close() swaps in.
    assert.deepEqual((await readFolder(setup))['velk1.exe'], describeBytes(unpatched));
    await page.evaluate(() => window.releaseCommit());
    const shown = await outcome(page);
    assert.equal(shown.screen, rows.patched);
    assert.deepEqual(await page.evaluate(() => window.fileCalls), [
      'createWritable {"keepExistingData":false}', 'abort',
      'createWritable {"keepExistingData":true}', `seek ${facts.site}`,
      `write ${facts.patched}`, 'close',
    ]);
    assert.deepEqual(await readFolder(setup), {'velk1.exe': describeBytes(patched)});
    await context.close();
  });

  test('a second run finds the patch', async () => {
    const context = await browser.newContext();
    const setup = await makeFolder(context, server.origin, {'velk1.exe': unpatched});
    for (const shows of [rows.patched, rows.already_patched]) {
      const page = await openPage(context, 'y2kpatch', [[replacePicker]]);
      await page.waitForFunction(asks);
      await page.keyboard.press('j');
      assert.equal((await outcome(page)).screen, shows);
      await page.close();
    }
    assert.deepEqual(await readFolder(setup), {'velk1.exe': describeBytes(patched)});
    await context.close();
  });
});

describe('y2kundo.html in the picked folder', () => {
  // The first key only opens the picker; where the page asks, the state's
  // key answers.
  async function chooseAndAnswer(page, key) {
    await page.waitForFunction(asksForTheChoice);
    assert.equal(await page.textContent('#screen'), rows.undo_heading);
    await page.keyboard.press('Enter');
    if (!key) return;
    await page.waitForFunction(asks);
    await page.keyboard.press(key);
  }

  const undone = state('y2kundo', 'patched');
  const cases = [
    ...allStates('y2kundo').map(stateCase),
    {name: 'the picker cancelled', picker: 'AbortError', files: {'velk1.exe': undone.before},
     rows: state('y2kundo', 'absent').rows, note: [notes.noFolder]},
    {name: 'write permission denied at the yes', fault: 'permissionDenied', key: 'j',
     files: {'velk1.exe': undone.before}, rows: rows.undo_confirmed, status: status.cannot_open,
     report: report(status.cannot_open)},
    {name: 'a write that fails', fault: 'writeFails', key: 'j',
     files: {'velk1.exe': undone.before}, rows: rows.undo_confirmed, status: status.io_error,
     report: report(status.io_error)},
  ];
  for (const c of cases) {
    test(c.name, () => runInFolder('y2kundo', c, (page) => chooseAndAnswer(page, c.key)));
  }

  // Whatever the key, the first one chooses: a j then is no yes.
  test('the first key, j too, only opens the picker', async () => {
    const context = await browser.newContext();
    const setup = await makeFolder(context, server.origin, {'velk1.exe': undone.before});
    const page = await openPage(context, 'y2kundo', [[replacePicker]]);
    await page.waitForFunction(asksForTheChoice);
    await page.keyboard.press('j');
    await page.waitForFunction(asks);
    assert.equal(await page.textContent('#screen'), undone.question);
    assert.deepEqual(await page.evaluate(readPage),
                     {screen: undone.question, note: [], report: '', status: NaN});
    await page.keyboard.press('n');
    assert.equal((await outcome(page)).screen, state('y2kundo', 'declined').rows);
    assert.deepEqual(await readFolder(setup), {'velk1.exe': describeBytes(undone.before)});
    await context.close();
  });

  test('a key to move or read opens no picker', async () => {
    const context = await browser.newContext();
    await makeFolder(context, server.origin, {'velk1.exe': undone.before});
    const page = await openPage(context, 'y2kundo', [[replacePicker]]);
    await page.waitForFunction(asksForTheChoice);
    for (const key of ['ArrowDown', 'Tab', 'Control+Home']) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), []);
    await page.keyboard.press('Enter');
    await page.waitForFunction(asks);
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), [{mode: 'read'}]);
    await context.close();
  });

  test('a tap opens the picker as a key does', async () => {
    const context = await browser.newContext({hasTouch: true});
    await makeFolder(context, server.origin, {'velk1.exe': undone.before});
    const page = await openPage(context, 'y2kundo', [[replacePicker]]);
    await page.waitForFunction(asksForTheChoice);
    await tapScreen(page);
    await page.waitForFunction(asks);
    assert.equal(await page.textContent('#screen'), undone.question);
    assert.deepEqual(await page.evaluate(() => window.pickerCalls), [{mode: 'read'}]);
    await context.close();
  });

  // The look reads only; the yes takes a writable for the one write of
  // "19", and the success line comes once close() has committed it.
  test('read only until the yes, then one write committed before the success line',
       async () => {
         const context = await browser.newContext();
         const setup = await makeFolder(context, server.origin, {'velk1.exe': undone.before});
         const page = await openPage(context, 'y2kundo',
                                     [[replacePicker], [faults.logAndHoldCommit]]);
         await page.waitForFunction(asksForTheChoice);
         await page.keyboard.press('Enter');
         await page.waitForFunction(asks);
         assert.deepEqual(await page.evaluate(() => window.fileCalls), []);
         await page.keyboard.press('j');
         await page.waitForFunction(() => window.fileCalls.includes('close'));
         assert.equal(await page.textContent('#screen'), rows.undo_confirmed);
         await page.evaluate(() => window.releaseCommit());
         assert.equal((await outcome(page)).screen, undone.rows);
         assert.deepEqual(await page.evaluate(() => window.fileCalls), [
           'createWritable {"keepExistingData":false}', 'abort',
           'createWritable {"keepExistingData":true}', `seek ${facts.site}`,
           `write ${facts.unpatched}`, 'close',
         ]);
         assert.deepEqual(await readFolder(setup), {'velk1.exe': describeBytes(undone.after)});
         await context.close();
       });
});

describe('the pages', () => {
  for (const program of ['y2kpatch', 'y2kundo']) {
    const first = program === 'y2kpatch' ? asks : asksForTheChoice;
    const firstRows = program === 'y2kpatch' ? rows.dialogue : rows.undo_heading;

    // From the disk, as the user opens it, with every request but the
    // page's own refused; the key opens the real folder picker, which
    // headless Chromium cancels at once. Without the key's activation it
    // would refuse it (SecurityError), and the page would say so.
    test(`${program}.html from the disk: no request, the key opens the real picker`, async () => {
      const context = await browser.newContext();
      const url = fileUrl(program);
      const requests = [];
      await context.route('**/*', (route) => {
        const requested = route.request().url();
        if (requested === url) return route.continue();
        requests.push(requested);
        return route.abort();
      });
      const page = await context.newPage();
      page.on('request', (request) => request.url() !== url && requests.push(request.url()));
      await page.goto(url);
      await page.waitForFunction(first);
      assert.equal(await page.textContent('#screen'), firstRows);
      await page.keyboard.press(program === 'y2kpatch' ? 'j' : 'Enter');
      const shown = await outcome(page);
      assert.equal(shown.screen,
                   program === 'y2kpatch' ? rows.confirmed : state('y2kundo', 'absent').rows);
      assert.deepEqual(shown.note, [notes.noFolder]);
      assert.equal(shown.status, 0);
      assert.deepEqual(requests, []);
      await context.close();
    });

    // A browser that refuses to compile it (as one does where a policy
    // allows no 'wasm-unsafe-eval'), or that has no WebAssembly: one line
    // says so.
    const cannotRun = [
      {how: 'refuses to compile it', because: /WebAssembly/, async prepare(page) {
        const url = `${server.origin}/${program}.html`;
        const html = await (await fetch(url)).text();
        await page.route(url, (route) => route.fulfill({
          contentType: 'text/html; charset=utf-8', body: html,
          headers: {'Content-Security-Policy': "script-src 'unsafe-inline'"}}));
      }},
      {how: 'has no WebAssembly', because: /no native wasm support/, async prepare(page) {
        await page.addInitScript(() => delete window.WebAssembly);
      }},
    ];
    for (const c of cannotRun) {
      test(`${program}.html in a browser that ${c.how} says so`, async () => {
        const context = await browser.newContext();
        const page = await context.newPage();
        await c.prepare(page);
        await page.goto(`${server.origin}/${program}.html`);
        await page.waitForFunction(() => document.getElementById('note').textContent !== '');
        const {note} = await page.evaluate(readPage);
        assert.equal(note.length, 1);
        assert.match(note[0], /^Das Programm kann in diesem Browser nicht laufen: /);
        assert.match(note[0], c.because);
        await context.close();
      });
    }
  }

  test('German, light grey on black, its own title, and nothing from outside', async () => {
    const context = await browser.newContext();
    for (const [program, title] of [['y2kpatch', 'Y2K-Patch für VELK 1.63c'],
                                    ['y2kundo', 'Rücknahme des Y2K-Patches für VELK 1.63c']]) {
      const page = await openPage(context, program, [], fileUrl(program));
      const seen = await page.evaluate(() => {
        const screen = document.getElementById('screen');
        const style = getComputedStyle(screen);
        return {
          lang: document.documentElement.lang,
          title: document.title,
          heading: document.querySelector('h1').textContent,
          color: style.color,
          background: getComputedStyle(document.documentElement).backgroundColor,
          outside: document.querySelectorAll(
              'link, script[src], img, iframe, object, embed, audio, video').length,
          reportBelow: !!(screen.compareDocumentPosition(document.getElementById('report')) &
                          Node.DOCUMENT_POSITION_FOLLOWING),
        };
      });
      assert.deepEqual(seen, {
        lang: 'de', title, heading: title, color: 'rgb(170, 170, 170)',
        background: 'rgb(0, 0, 0)', outside: 0, reportBelow: true,
      });
    }
    await context.close();
  });
});
