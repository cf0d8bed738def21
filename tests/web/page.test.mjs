// y2kpatch.html in headless Chromium, driven by playwright-core: the
// screen, the key, every state of the target in a picked folder (one of the
// origin-private file system, as headless Chromium cannot drive the real
// picker), faults in the browser's file calls, the page without the folder
// picker, and the page opened from the disk with every request refused.
// Environment: Y2K_PAGE (the page), Y2K_WEB_FIXTURES (the fixture tool),
// Y2K_CHROMIUM (the browser).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {chromium} from 'playwright-core';

const pagePath = process.env.Y2K_PAGE;
const fixtureTool = process.env.Y2K_WEB_FIXTURES;

// The generated targets and the terminal's screens, from the sources every
// platform's tests use.
function target(pair, length) {
  const args = ['target', pair].concat(length === undefined ? [] : [String(length)]);
  return execFileSync(fixtureTool, args, {maxBuffer: 1 << 24});
}
const terminal = JSON.parse(execFileSync(fixtureTool, ['screens']).toString());
const supportedLength = 825619;
const site = 113213;

const unpatched = target('19');
const patched = target('20');

// What the terminal receives, drawn as the page's screen: 25 rows of 80
// columns, blanks to the end of each, joined by line ends. The bell draws
// nothing.
function screen(stream) {
  const lines = stream.replace('\x1b[H\x1b[2J', '').replaceAll('\x07', '').split('\r\n');
  const rows = [];
  for (let r = 0; r < 25; ++r) rows.push((lines[r] || '').padEnd(80));
  return rows.join('\n');
}
const dialogue = terminal.dialogue;
const confirmed = dialogue + terminal.confirmed;
const declinedScreen = screen(dialogue + terminal.declined);
const report = (number, status) => `TRELLMOOR Runtime Error ${number}\nStatus ${status}`;

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const describeBytes = (bytes) => ({
  length: bytes.length,
  site: bytes.subarray(site, site + 2).toString('latin1'),
  sha256: sha256(bytes),
});

let browser;
let server;
let origin;

before(async () => {
  const html = readFileSync(pagePath);
  // The page, and a page without it, from which the tests set up the
  // origin-private folder and read it back.
  server = createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.end(request.url === '/' ? html : '<!DOCTYPE html><title>setup</title>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  // The machine has no network: nothing in the background may try it.
  browser = await chromium.launch({
    executablePath: process.env.Y2K_CHROMIUM,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update',
           '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The folder picker replaced: it records how it was called and answers
// with the origin-private folder "velk", or fails as the case says.
function replacePicker(failure) {
  window.pickerCalls = [];
  window.showDirectoryPicker = async (options) => {
    window.pickerCalls.push(options);
    if (failure) throw new DOMException('refused by the test', failure);
    const root = await navigator.storage.getDirectory();
    return root.getDirectoryHandle('velk');
  };
}

// Faults put into the browser's file calls, each as an init script.
const faults = {
  writeFails: () => {
    FileSystemWritableFileStream.prototype.write = () =>
      Promise.reject(new DOMException('write refused by the test', 'InvalidStateError'));
  },
  quotaExceeded: () => {
    FileSystemWritableFileStream.prototype.write = () =>
      Promise.reject(new DOMException('quota exceeded', 'QuotaExceededError'));
  },
  // The commit fails once, discarding the change as Chromium does; the old
  // pair's commit after it goes through.
  firstCloseFails: () => {
    const close = FileSystemWritableFileStream.prototype.close;
    let failed = false;
    FileSystemWritableFileStream.prototype.close = function() {
      if (failed) return close.call(this);
      failed = true;
      return this.abort().then(() => {
        throw new DOMException('commit refused by the test', 'InvalidStateError');
      });
    };
  },
  readFails: () => {
    Blob.prototype.arrayBuffer = () =>
      Promise.reject(new DOMException('read refused by the test', 'NotReadableError'));
  },
  permissionDenied: () => {
    FileSystemHandle.prototype.queryPermission = async () => 'denied';
    FileSystemHandle.prototype.requestPermission = async () => 'denied';
  },
  // Every call on a writable in a log, and the commit held until the test
  // lets it go.
  logAndHoldCommit: () => {
    window.fileCalls = [];
    const log = (call) => window.fileCalls.push(call);
    const create = FileSystemFileHandle.prototype.createWritable;
    FileSystemFileHandle.prototype.createWritable = function(options) {
      log(`createWritable ${JSON.stringify(options)}`);
      return create.call(this, options);
    };
    const proto = FileSystemWritableFileStream.prototype;
    const {seek, write, close, abort} = proto;
    proto.seek = function(position) {
      log(`seek ${position}`);
      return seek.call(this, position);
    };
    proto.write = function(data) {
      log(`write ${new TextDecoder().decode(data)}`);
      return write.call(this, data);
    };
    proto.abort = function() {
      log('abort');
      return abort.call(this);
    };
    proto.close = function() {
      log('close');
      return new Promise((resolve) => (window.releaseCommit = resolve))
          .then(() => close.call(this));
    };
  },
};

// The folder "velk" of the origin-private file system, made anew.
async function makeFolder(context, files, folders = []) {
  const setup = await context.newPage();
  await setup.goto(origin + '/setup');
  const encoded = Object.entries(files).map(([name, bytes]) => [name, bytes.toString('base64')]);
  await setup.evaluate(async ({encoded, folders}) => {
    const root = await navigator.storage.getDirectory();
    await root.removeEntry('velk', {recursive: true}).catch(() => {});
    const folder = await root.getDirectoryHandle('velk', {create: true});
    for (const [name, base64] of encoded) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const handle = await folder.getFileHandle(name, {create: true});
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
    }
    for (const name of folders) await folder.getDirectoryHandle(name, {create: true});
  }, {encoded, folders});
  return setup;
}

// What the folder holds: each file's length, the pair at the site and a
// hash of the whole; "folder" for a folder.
async function readFolder(setup) {
  return setup.evaluate(async (site) => {
    const hex = (buffer) =>
      [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('velk');
    const held = {};
    for await (const handle of folder.values()) {
      if (handle.kind !== 'file') {
        held[handle.name] = 'folder';
        continue;
      }
      const bytes = await (await handle.getFile()).arrayBuffer();
      held[handle.name] = {
        length: bytes.byteLength,
        site: String.fromCharCode(...new Uint8Array(bytes).slice(site, site + 2)),
        sha256: hex(await crypto.subtle.digest('SHA-256', bytes)),
      };
    }
    return held;
  }, site);
}

async function openPage(context, initScripts, url = origin + '/') {
  const page = await context.newPage();
  for (const [script, arg] of initScripts) await page.addInitScript(script, arg);
  // Listened for from the start: playwright takes over the chooser only
  // some time after the first listener, and a chooser opened before that is
  // never reported.
  page.fileChooser = new Promise((resolve) => page.once('filechooser', resolve));
  await page.goto(url);
  return page;
}

async function waitForQuestion(page) {
  await page.waitForFunction(
      () => document.getElementById('screen').textContent.includes('Ja/Nein: '));
}

// Waits for the run's end; what the page shows then.
async function outcome(page) {
  await page.waitForSelector('body[data-exit-status]');
  return page.evaluate(() => ({
    screen: document.getElementById('screen').textContent,
    note: document.getElementById('note').textContent,
    report: document.getElementById('report').textContent,
    status: Number(document.body.dataset.exitStatus),
    pickerCalls: window.pickerCalls,
  }));
}

// A key with a character that the US layout, which playwright types with,
// lacks: as a keyboard with that key sends it.
async function pressCharacter(page, character, code) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: character, text: character, code});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: character, code});
}

describe('the answer', () => {
  const noKeys = ['n', 'N', 'Enter', 'Escape', 'Tab', 'Backspace', 'Space', 'ArrowUp',
                  'F1', 'Delete', 'Control+j', 'Alt+j', 'ä'];
  for (const key of noKeys) {
    test(`${key} is no: the folder is never asked for`, async () => {
      const context = await browser.newContext();
      const page = await openPage(context, [[replacePicker, null]]);
      await waitForQuestion(page);
      if (key === 'ä') {
        await pressCharacter(page, 'ä', 'Quote');
      } else {
        await page.keyboard.press(key);
      }
      const shown = await outcome(page);
      assert.equal(shown.screen, declinedScreen);
      assert.deepEqual(shown.pickerCalls, []);
      assert.equal(shown.status, 0);
      assert.equal(shown.note + shown.report, '');
      await context.close();
    });
  }

  // A modifier alone is no key: the j after it is the answer.
  for (const keys of [['j'], ['J'], ['Shift+J'], ['Shift', 'j'], ['Control', 'Alt', 'Meta', 'j']]) {
    test(`${keys.join(', ')} is yes`, async () => {
      const context = await browser.newContext();
      const setup = await makeFolder(context, {});
      const page = await openPage(context, [[replacePicker, null]]);
      await waitForQuestion(page);
      for (const key of keys) await page.keyboard.press(key);
      const shown = await outcome(page);
      assert.equal(shown.screen, screen(confirmed));
      assert.deepEqual(shown.pickerCalls, [{mode: 'readwrite'}]);
      await setup.close();
      await context.close();
    });
  }

  // Keys pressed before the program has even started: the first is the
  // answer, the rest are left alone.
  test('the first key counts, pressed before the program runs', async () => {
    const context = await browser.newContext();
    const holdProgram = () => {
      const instantiate = WebAssembly.instantiate;
      const started = new Promise((resolve) => (window.startProgram = resolve));
      WebAssembly.instantiate = (...args) =>
        started.then(() => instantiate.apply(WebAssembly, args));
    };
    const page = await openPage(context, [[replacePicker, null], [holdProgram]]);
    await page.keyboard.press('n');
    await page.keyboard.press('j');
    assert.equal((await page.textContent('#screen')).trim(), '');
    await page.evaluate(() => window.startProgram());
    const shown = await outcome(page);
    assert.equal(shown.screen, declinedScreen);
    assert.deepEqual(shown.pickerCalls, []);
    await context.close();
  });
});

// Every state of the picked folder, and faults in the browser's calls.
const folderCases = [
  {name: 'patched', files: {'velk1.exe': unpatched}, shows: terminal.patched,
   after: {'velk1.exe': patched}},
  {name: 'the name in capitals', files: {'VELK1.EXE': unpatched}, shows: terminal.patched,
   after: {'VELK1.EXE': patched}},
  {name: 'the name in mixed case', files: {'Velk1.Exe': unpatched}, shows: terminal.patched,
   after: {'Velk1.Exe': patched}},
  {name: 'already patched', files: {'velk1.exe': patched}, shows: terminal.already_patched},
  {name: 'a wrong pair', files: {'velk1.exe': target('29')}, shows: terminal.wrong_version},
  {name: 'a byte short', files: {'velk1.exe': target('19', supportedLength - 1)},
   shows: terminal.wrong_version},
  {name: 'a byte long', files: {'velk1.exe': target('19', supportedLength + 1)},
   shows: terminal.wrong_version},
  {name: 'empty', files: {'velk1.exe': Buffer.alloc(0)}, shows: terminal.wrong_version},
  {name: 'no velk1.exe', files: {'velk2.exe': unpatched}, shows: ''},
  {name: 'a folder named velk1.exe', files: {}, folders: ['velk1.exe'], shows: ''},
  {name: 'two spellings', files: {'velk1.exe': unpatched, 'VELK1.EXE': unpatched}, shows: '',
   status: 232, report: report('-024', 232),
   note: 'Mehrere Schreibweisen gefunden: VELK1.EXE, velk1.exe. ' +
         'Benenne alle bis auf die von VELK benutzte um.'},
  {name: 'the picker cancelled', picker: 'AbortError', files: {'velk1.exe': unpatched},
   shows: '', note: 'Kein Ordner gewählt: nichts geändert.'},
  {name: 'the folder refused', picker: 'NotAllowedError', files: {'velk1.exe': unpatched},
   shows: '', status: 232, report: report('-024', 232),
   note: 'Der Browser gibt den Ordner nicht frei (NotAllowedError).'},
  {name: 'write permission denied', fault: 'permissionDenied',
   files: {'velk1.exe': unpatched}, shows: '', status: 232, report: report('-024', 232)},
  {name: 'the file locked', lock: 'velk1.exe', files: {'velk1.exe': unpatched}, shows: '',
   status: 232, report: report('-024', 232)},
  {name: 'a read that fails', fault: 'readFails', files: {'velk1.exe': unpatched},
   shows: '', status: 243, report: report('-013', 243)},
  {name: 'a write that fails', fault: 'writeFails', files: {'velk1.exe': unpatched},
   shows: terminal.patching, status: 243, report: report('-013', 243)},
  {name: 'the quota exceeded', fault: 'quotaExceeded', files: {'velk1.exe': unpatched},
   shows: terminal.patching, status: 228, report: report('-028', 228)},
  {name: 'a commit that fails', fault: 'firstCloseFails', files: {'velk1.exe': unpatched},
   shows: terminal.patching, status: 243, report: report('-013', 243)},
];

// A sync access handle, taken in a worker of the setup page, locks the file
// against every writable until the page closes.
async function lock(setup, name) {
  await setup.evaluate(async (name) => {
    const code = `onmessage = async () => {
      const root = await navigator.storage.getDirectory();
      const folder = await root.getDirectoryHandle('velk');
      const file = await folder.getFileHandle(${JSON.stringify(name)});
      self.locked = await file.createSyncAccessHandle();
      postMessage('locked');
    };`;
    const worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
    await new Promise((resolve) => {
      worker.onmessage = resolve;
      worker.postMessage('lock');
    });
  }, name);
}

describe('the picked folder', () => {
  for (const c of folderCases) {
    test(c.name, async () => {
      const context = await browser.newContext();
      const setup = await makeFolder(context, c.files, c.folders);
      if (c.lock) await lock(setup, c.lock);
      const scripts = [[replacePicker, c.picker || null]];
      if (c.fault) scripts.push([faults[c.fault]]);
      const page = await openPage(context, scripts);
      await waitForQuestion(page);
      await page.keyboard.press('j');
      const shown = await outcome(page);
      await page.close();
      assert.equal(shown.screen, screen(confirmed + c.shows));
      assert.equal(shown.status, c.status || 0);
      assert.equal(shown.report, c.report || '');
      assert.equal(shown.note, c.note || '');
      assert.deepEqual(shown.pickerCalls, [{mode: 'readwrite'}]);
      // Exactly these files and folders afterwards: the changed ones as the
      // case says, every other as it was, nothing left over.
      const expected = {};
      for (const [name, bytes] of Object.entries(c.files)) {
        expected[name] = describeBytes((c.after && c.after[name]) || bytes);
      }
      for (const name of c.folders || []) expected[name] = 'folder';
      assert.deepEqual(await readFolder(setup), expected);
      await context.close();
    });
  }

  // The two bytes in one write at the site, and the success line only once
  // close() has committed them.
  test('one write of both bytes, committed before the success line', async () => {
    const context = await browser.newContext();
    const setup = await makeFolder(context, {'velk1.exe': unpatched});
    const page = await openPage(context, [[replacePicker, null], [faults.logAndHoldCommit]]);
    await waitForQuestion(page);
    await page.keyboard.press('j');
    await page.waitForFunction(() => window.fileCalls.includes('close'));
    assert.equal(await page.textContent('#screen'), screen(confirmed + terminal.patching));
    // Beside it, the copy that close() swaps in.
    assert.deepEqual((await readFolder(setup))['velk1.exe'], describeBytes(unpatched));
    await page.evaluate(() => window.releaseCommit());
    const shown = await outcome(page);
    assert.equal(shown.screen, screen(confirmed + terminal.patched));
    assert.deepEqual(await page.evaluate(() => window.fileCalls), [
      'createWritable {"keepExistingData":false}', 'abort',
      'createWritable {"keepExistingData":true}', `seek ${site}`, 'write 20', 'close',
    ]);
    assert.deepEqual(await readFolder(setup), {'velk1.exe': describeBytes(patched)});
    await context.close();
  });

  test('a second run finds the patch', async () => {
    const context = await browser.newContext();
    const setup = await makeFolder(context, {'velk1.exe': unpatched});
    for (const shows of [terminal.patched, terminal.already_patched]) {
      const page = await openPage(context, [[replacePicker, null]]);
      await waitForQuestion(page);
      await page.keyboard.press('j');
      assert.equal((await outcome(page)).screen, screen(confirmed + shows));
      await page.close();
    }
    assert.deepEqual(await readFolder(setup), {'velk1.exe': describeBytes(patched)});
    await context.close();
  });
});

// Without the File System Access API: the file chooser, and the patched
// copy as a download under the chosen file's name.
describe('without the folder picker', () => {
  let folder;
  before(() => (folder = mkdtempSync(join(tmpdir(), 'y2kpatch-web-'))));
  after(() => rmSync(folder, {recursive: true, force: true}));

  function withoutPicker() {
    delete window.showDirectoryPicker;
    // Every copy the page offers passes through here.
    window.offered = 0;
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.offered += 1;
      return create(blob);
    };
  }

  const chooserCases = [
    {name: 'patched', file: 'velk1.exe', bytes: unpatched, shows: terminal.patched,
     download: patched,
     note: 'Die gewählte Datei velk1.exe ist unverändert: Sichere sie zuerst (etwa als ' +
           'VELK1.BAK) und ersetze sie dann durch die heruntergeladene Kopie.'},
    {name: 'the name in capitals', file: 'VELK1.EXE', bytes: unpatched, shows: terminal.patched,
     download: patched,
     note: 'Die gewählte Datei VELK1.EXE ist unverändert: Sichere sie zuerst (etwa als ' +
           'VELK1.BAK) und ersetze sie dann durch die heruntergeladene Kopie.'},
    {name: 'already patched', file: 'velk1.exe', bytes: patched,
     shows: terminal.already_patched},
    {name: 'a wrong pair', file: 'velk1.exe', bytes: target('10'), shows: terminal.wrong_version},
    {name: 'a byte short', file: 'velk1.exe', bytes: target('19', supportedLength - 1),
     shows: terminal.wrong_version},
    {name: 'the chooser cancelled', file: null, shows: '',
     note: 'Keine Datei gewählt: nichts geändert.'},
  ];

  for (const c of chooserCases) {
    test(c.name, async () => {
      const context = await browser.newContext();
      const page = await openPage(context, [[withoutPicker]]);
      await waitForQuestion(page);
      const download = c.download ? page.waitForEvent('download') : null;
      await page.keyboard.press('j');
      const path = c.file && join(folder, c.file);
      if (path) writeFileSync(path, c.bytes);
      await (await page.fileChooser).setFiles(path ? [path] : []);
      const shown = await outcome(page);
      assert.equal(shown.screen, screen(confirmed + c.shows));
      assert.equal(shown.status, 0);
      assert.equal(shown.report, '');
      assert.equal(shown.note, c.note || '');
      assert.equal(await page.evaluate(() => window.offered), c.download ? 1 : 0);
      if (c.download) {
        const offered = await download;
        assert.equal(offered.suggestedFilename(), c.file);
        const saved = join(folder, 'downloaded');
        await offered.saveAs(saved);
        assert.deepEqual(describeBytes(readFileSync(saved)), describeBytes(c.download));
      }
      if (path) assert.deepEqual(describeBytes(readFileSync(path)), describeBytes(c.bytes));
      await context.close();
    });
  }
});

describe('the page', () => {
  // From the disk, as the user opens it, with every request but the page's
  // own refused.
  test('opened from the disk with every request refused, the dialogue shows', async () => {
    const context = await browser.newContext();
    const url = pathToFileURL(pagePath).href;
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
    await waitForQuestion(page);
    assert.equal(await page.textContent('#screen'), screen(dialogue));
    await page.keyboard.press('n');
    assert.equal((await outcome(page)).screen, declinedScreen);
    assert.deepEqual(requests, []);
    await context.close();
  });

  // Headless Chromium cancels the real picker at once; without the key's
  // activation it would refuse it (SecurityError), and the page would say
  // so.
  test('opened from the disk, the key opens the real folder picker', async () => {
    const context = await browser.newContext();
    const page = await openPage(context, [], pathToFileURL(pagePath).href);
    await waitForQuestion(page);
    await page.keyboard.press('j');
    const shown = await outcome(page);
    assert.equal(shown.screen, screen(confirmed));
    assert.equal(shown.note, 'Kein Ordner gewählt: nichts geändert.');
    assert.equal(shown.status, 0);
    await context.close();
  });

  test('a browser that cannot run the program says so', async () => {
    const context = await browser.newContext();
    const refuse = () => {
      WebAssembly.instantiate = () => Promise.reject(new Error('refused by the test'));
    };
    const page = await openPage(context, [[refuse]]);
    await page.waitForFunction(() => document.getElementById('note').textContent !== '');
    assert.match(await page.textContent('#note'),
                 /^Das Programm kann in diesem Browser nicht laufen: .*refused by the test/);
    await context.close();
  });

  test('German, read out, light grey on black, and nothing from outside', async () => {
    const context = await browser.newContext();
    const page = await openPage(context, [], pathToFileURL(pagePath).href);
    await waitForQuestion(page);
    const seen = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const style = getComputedStyle(screen);
      return {
        lang: document.documentElement.lang,
        live: screen.getAttribute('aria-live'),
        tag: screen.tagName,
        color: style.color,
        background: style.backgroundColor,
        outside: document.querySelectorAll(
            'link, script[src], img, iframe, object, embed, audio, video').length,
        reportBelow: !!(screen.compareDocumentPosition(document.getElementById('report')) &
                        Node.DOCUMENT_POSITION_FOLLOWING),
      };
    });
    assert.deepEqual(seen, {
      lang: 'de', live: 'polite', tag: 'PRE', color: 'rgb(170, 170, 170)',
      background: 'rgb(0, 0, 0)', outside: 0, reportBelow: true,
    });
    await context.close();
  });
});
