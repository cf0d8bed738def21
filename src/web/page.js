// The page around the program: its screen's rows, the one key, the lines
// below the screen, and the target. Where the browser has the File System
// Access API the target is velk1.exe in a folder the user picks, changed in
// place; elsewhere it is a file the user chooses, and the patched copy is
// offered as a download. Nothing here sends anything anywhere.
const y2kPage = (() => {
  const screen = document.getElementById('screen');
  const note = document.getElementById('note');
  const report = document.getElementById('report');

  // What a file call tells the C++ side (page.h's Outcome).
  const done = 0, refused = 1, failed = 2, quotaExceeded = 3, pastEnd = 4;

  // One text node per row, joined by line ends, so that the screen's text
  // is its 25 rows and a screen reader is given only the rows that change.
  const rows = [];
  for (let r = 0; r < 25; ++r) {
    if (r > 0) screen.append('\n');
    rows.push(document.createTextNode(' '.repeat(80)));
    screen.append(rows[r]);
  }

  function showRow(row, text) {
    if (rows[row].data !== text) rows[row].data = text;
  }

  function addNote(line) {
    note.textContent += (note.textContent ? '\n' : '') + line;
  }

  // A browser without WebAssembly, or one that will not compile it, would
  // show an empty screen without a word.
  Module['onAbort'] = (what) =>
    addNote('Das Programm kann in diesem Browser nicht laufen: ' + what);

  function bell() {
    try {
      const audio = new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 800;
      volume.gain.value = 0.05;
      tone.connect(volume).connect(audio.destination);
      tone.onended = () => audio.close();
      tone.start();
      tone.stop(audio.currentTime + 0.2);
    } catch (e) {
      // No sound where the page may not make one; the bell draws nothing.
    }
  }

  // The key. Listening starts with the page, so that a key pressed before
  // the program asks is its answer; only one key is ever taken.
  const modifiers = new Set([
    'Alt', 'AltGraph', 'CapsLock', 'Control', 'Fn', 'FnLock', 'Hyper',
    'Meta', 'NumLock', 'OS', 'ScrollLock', 'Shift', 'Super', 'Symbol',
    'SymbolLock',
  ]);
  const namedCharacters = new Map([
    ['Backspace', 8], ['Tab', 9], ['Enter', 13], ['Escape', 27],
  ]);
  let key;  // the key's character, once pressed
  let wakeForKey = null;

  // As the PC's BIOS gives it: Ctrl and a letter is a control code, Alt
  // with anything has none, nor has a key that names no single character.
  function characterOf(event) {
    const altGraph = event.getModifierState('AltGraph');
    if ((event.altKey && !altGraph) || event.metaKey) return 0;
    if (namedCharacters.has(event.key)) return namedCharacters.get(event.key);
    const characters = [...event.key];
    if (characters.length !== 1) return 0;
    const code = characters[0].codePointAt(0);
    if (event.ctrlKey && !altGraph) {
      return /^[a-z]$/i.test(characters[0]) ? code & 0x1f : 0;
    }
    return code;
  }

  function onKeyDown(event) {
    if (modifiers.has(event.key)) return;
    window.removeEventListener('keydown', onKeyDown, true);
    event.preventDefault();
    key = characterOf(event);
    // Woken within the key's own event, so that the folder picker or the
    // file chooser opens with the activation the browser requires.
    if (wakeForKey) wakeForKey(key);
  }
  window.addEventListener('keydown', onKeyDown, true);

  function readKey(wakeUp) {
    if (key !== undefined) {
      wakeUp(key);
    } else {
      wakeForKey = wakeUp;
    }
  }

  let reportText = '';
  function writeReport(text) {
    reportText += text;
  }

  // While the two bytes are written, leaving the page asks first. Closed
  // all the same, the browser discards a change not yet committed.
  function onBeforeUnload(event) {
    event.preventDefault();
    event.returnValue = '';
  }
  function holdInterruptions(held) {
    if (held) {
      window.addEventListener('beforeunload', onBeforeUnload);
    } else {
      window.removeEventListener('beforeunload', onBeforeUnload);
    }
  }

  // The end of the run, for whoever watches the page: the exit status on
  // the body, and the report with it.
  function end(status) {
    if (status !== 0 || reportText) {
      report.textContent = reportText + '\nStatus ' + status;
    }
    document.body.dataset.exitStatus = String(status);
  }

  // The target. DOS finds the name in any case; so does the page.
  const asciiLower = (name) =>
    name.replace(/[A-Z]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 32));
  const hasFolderPicker = typeof window.showDirectoryPicker === 'function';
  let asked = false;
  let folder = null;     // the picked folder
  let folderRefusal = null;  // why the browser would not give it
  let chosen = null;     // the chosen file, where there is no picker
  const open = [];       // what each handle stands for

  const writeOutcome = (e) =>
    e && e.name === 'QuotaExceededError' ? quotaExceeded : failed;

  // Called before the first wait, still within the key's event, which is
  // the user activation the picker needs.
  async function askForFolder() {
    try {
      folder = await window.showDirectoryPicker({mode: 'readwrite'});
    } catch (e) {
      if (e.name === 'AbortError') {
        addNote('Kein Ordner gewählt: nichts geändert.');
      } else {
        folderRefusal = e;
        addNote('Der Browser gibt den Ordner nicht frei (' + e.name + ').');
      }
    }
  }

  // Opened before the first wait, within the key's event, as the picker.
  async function askForFile() {
    const input = document.createElement('input');
    input.type = 'file';
    input.className = 'chooser';
    const answer = new Promise((resolve) => {
      input.addEventListener('change', () => resolve(input.files[0] || null));
      input.addEventListener('cancel', () => resolve(null));
    });
    document.body.append(input);
    input.click();
    chosen = await answer;
    input.remove();
    if (!chosen) addNote('Keine Datei gewählt: nichts geändert.');
  }

  // Regular files only, in byte order; a failure to look finds none.
  async function findInAnyCase(name) {
    const wanted = asciiLower(name);
    const found = [];
    try {
      for await (const handle of folder.values()) {
        if (handle.kind === 'file' && asciiLower(handle.name) === wanted) {
          found.push(handle);
        }
      }
    } catch (e) {
      return [];
    }
    return found.sort((a, b) => (a.name < b.name ? -1 : 1));
  }

  async function filePresent(name) {
    if (!asked) {
      asked = true;
      await (hasFolderPicker ? askForFolder() : askForFile());
    }
    if (chosen) return 1;
    // A folder refused is there but cannot be opened, as a read-only file.
    if (folderRefusal) return 1;
    if (!folder) return 0;
    return (await findInAnyCase(name)).length > 0 ? 1 : 0;
  }

  async function mayWrite(handle) {
    const mode = {mode: 'readwrite'};
    if ((await handle.queryPermission(mode)) === 'granted') return true;
    return (await handle.requestPermission(mode)) === 'granted';
  }

  async function openFile(name) {
    if (chosen) {
      open.push({file: chosen, copy: null, changed: false});
      return [done, open.length - 1];
    }
    if (!folder) return [refused, -1];
    const found = await findInAnyCase(name);
    if (found.length > 1) {
      // Which one VELK takes depends on where the folder lives; the user
      // knows, the page cannot.
      addNote('Mehrere Schreibweisen gefunden: ' +
              found.map((h) => h.name).join(', ') +
              '. Benenne alle bis auf die von VELK benutzte um.');
      return [refused, -1];
    }
    // Gone since the look: the page never makes the file.
    if (found.length === 0) return [refused, -1];
    const handle = found[0];
    let file;
    try {
      if (!(await mayWrite(handle))) return [refused, -1];
      // A writable taken and dropped at once: what the browser would refuse
      // the write (a lock, a permission taken back) it refuses the open.
      const probe = await handle.createWritable({keepExistingData: false});
      await probe.abort();
      file = await handle.getFile();
    } catch (e) {
      return [refused, -1];
    }
    open.push({handle, file, writable: null});
    return [done, open.length - 1];
  }

  function fileLength(h) {
    // A length beyond 32 bits must not pass for a supported one.
    return Math.min(open[h].file.size, 0xffffffff);
  }

  // Returns the byte, or an outcome for none.
  async function readByte(h, offset) {
    try {
      const bytes = new Uint8Array(
          await open[h].file.slice(offset, offset + 1).arrayBuffer());
      return bytes.length === 1 ? {byte: bytes[0]} : {outcome: pastEnd};
    } catch (e) {
      return {outcome: failed};
    }
  }

  async function discardWritable(entry) {
    const writable = entry.writable;
    entry.writable = null;
    if (writable) await writable.abort().catch(() => {});
  }

  // In place: one writable for each write and its commit. Chromium writes a
  // copy and swaps it in at close(), so the file holds the old bytes or the
  // new ones, never a mix; abort() discards the copy.
  async function writeBytes(h, offset, bytes) {
    const entry = open[h];
    if (!entry.handle) return writeCopy(entry, offset, bytes);
    await discardWritable(entry);
    let writable;
    try {
      writable = await entry.handle.createWritable({keepExistingData: true});
    } catch (e) {
      return writeOutcome(e);
    }
    try {
      await writable.seek(offset);
      await writable.write(bytes);
    } catch (e) {
      await writable.abort().catch(() => {});
      return writeOutcome(e);
    }
    entry.writable = writable;
    return done;
  }

  async function syncFile(h) {
    const entry = open[h];
    if (!entry.handle) return offerCopy(entry);
    const writable = entry.writable;
    entry.writable = null;
    if (!writable) return failed;  // nothing written to commit
    try {
      await writable.close();
    } catch (e) {
      return writeOutcome(e);
    }
    try {
      entry.file = await entry.handle.getFile();
    } catch (e) {
      // The change is in; only a later read would miss it.
    }
    return done;
  }

  async function closeFile(h) {
    if (open[h] && open[h].handle) await discardWritable(open[h]);
    open[h] = null;
  }

  // Without the API: the chosen file's bytes, changed in memory, and the
  // result offered under its name. The chosen file itself is never changed.
  async function writeCopy(entry, offset, bytes) {
    try {
      if (!entry.copy) entry.copy = new Uint8Array(await entry.file.arrayBuffer());
    } catch (e) {
      return failed;
    }
    // The copy is never made longer: the program writes only at the site.
    if (offset + bytes.length > entry.copy.length) return failed;
    entry.copy.set(bytes, offset);
    entry.changed = true;
    return done;
  }

  function offerCopy(entry) {
    if (!entry.changed) return failed;
    entry.changed = false;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(
        new Blob([entry.copy], {type: 'application/octet-stream'}));
    link.download = entry.file.name;
    document.body.append(link);
    link.click();
    link.remove();
    addNote('Die gewählte Datei ' + entry.file.name + ' ist unverändert: ' +
            'Sichere sie zuerst (etwa als VELK1.BAK) und ersetze sie dann ' +
            'durch die heruntergeladene Kopie.');
    return done;
  }

  return {
    showRow, bell, readKey, writeReport, holdInterruptions, end,
    filePresent, openFile, fileLength, readByte, writeBytes, syncFile,
    closeFile,
    outcomes: {done, pastEnd},
  };
})();
