// The target. Where the browser has the File System Access API it is
// velk1.exe in a folder the user picks, changed in place; elsewhere it is a
// file the user chooses, and the changed copy is offered as a download.
// y2kpatch.html asks on the key that said yes; y2kundo.html, which looks
// before it asks anything, on a key or tap of its own, and for reading
// only until its yes.
Object.assign(y2kPage, (() => {
  // What a file call tells the C++ side (page.h's Outcome).
  const done = 0, refused = 1, failed = 2, quotaExceeded = 3, pastEnd = 4;
  const undoing = y2kPage.program === 'y2kundo';
  const addNote = y2kPage.addNote;

  // DOS finds the name in any case; so does the page.
  const asciiLower = (name) =>
    name.replace(/[A-Z]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 32));
  const hasFolderPicker = typeof window.showDirectoryPicker === 'function';
  let asked = false;
  let folder = null;         // the picked folder
  let folderRefusal = null;  // why the browser would not give it
  let chosen = null;         // the chosen file, where there is no picker
  const open = [];           // what each handle stands for

  const writeOutcome = (e) =>
    e && e.name === 'QuotaExceededError' ? quotaExceeded : failed;

  // Each is called within a key's or a tap's event, which is the user
  // activation the browser needs, and opens the picker before its first
  // wait.
  async function askForFolder(mode) {
    try {
      folder = await whileChoosing(window.showDirectoryPicker({mode}));
    } catch (e) {
      if (e.name === 'AbortError') {
        addNote('Kein Ordner gewählt: nichts geändert.');
      } else {
        folderRefusal = e;
        addNote('Der Browser gibt den Ordner nicht frei (' + e.name + ').');
      }
    }
  }

  // What the page says meanwhile is heard once the chooser or the prompt
  // has closed.
  async function whileChoosing(answer) {
    y2kPage.chooserOpen(true);
    try {
      return await answer;
    } finally {
      y2kPage.chooserOpen(false);
    }
  }

  async function askForFile() {
    const input = document.createElement('input');
    input.type = 'file';
    input.className = 'unseen';
    input.setAttribute('aria-label', 'VELK1.EXE wählen');
    const answer = new Promise((resolve) => {
      input.addEventListener('change', () => resolve(input.files[0] || null));
      input.addEventListener('cancel', () => resolve(null));
    });
    document.querySelector('main').append(input);
    input.click();
    chosen = await whileChoosing(answer);
    input.remove();
    if (!chosen) addNote('Keine Datei gewählt: nichts geändert.');
  }

  // y2kundo.html reads first and asks for leave to write only on its yes.
  const ask = () =>
      hasFolderPicker ? askForFolder(undoing ? 'read' : 'readwrite') :
                        askForFile();

  // y2kundo.html's first look: a line that asks for a key or a tap, which
  // opens the picker; shown with the first screen once the program is
  // compiled, before it runs to ask.
  let askLine = null;
  if (undoing) {
    Module['preRun'].push(() => {
      askLine = addNote(
          'Drücke eine Taste oder tippe auf den Bildschirm, um ' +
          (hasFolderPicker ? 'den Ordner von VELK' : 'VELK1.EXE') + ' zu wählen.');
    });
  }
  function askOnAKey() {
    return new Promise((resolve) => y2kPage.openOnNextKey(() => {
      askLine.remove();
      ask().then(resolve);
    }));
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
      await (undoing ? askOnAKey() : ask());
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
    return (await whileChoosing(handle.requestPermission(mode))) === 'granted';
  }

  async function openFile(name, writing) {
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
      if (writing) {
        if (!(await mayWrite(handle))) return [refused, -1];
        // A writable taken and dropped at once: what the browser would
        // refuse the write (a lock, a permission taken back) it refuses
        // the open.
        const probe = await handle.createWritable({keepExistingData: false});
        await probe.abort();
      }
      file = await handle.getFile();
    } catch (e) {
      return [refused, -1];
    }
    open.push({handle, file, writable: null, replaced: false});
    return [done, open.length - 1];
  }

  function fileLength(h) {
    // Changed by another writer: not the file that was checked, whatever
    // its length now, so no length of the release.
    if (open[h].replaced) return 0;
    // A length beyond 32 bits must not pass for a supported one.
    return Math.min(open[h].file.size, 0xffffffff);
  }

  // Whether another writer changed the file since the page read it: its
  // size or its last change is no longer what the page saw.
  async function changedByAnother(entry) {
    const now = await entry.handle.getFile();
    return now.size !== entry.file.size || now.lastModified !== entry.file.lastModified;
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
      // Chromium's close() swaps the page's copy in over whatever another
      // writer did meanwhile; where that can be seen, the copy is dropped
      // and the other's change kept.
      if (await changedByAnother(entry)) {
        await writable.abort();
        entry.replaced = true;
        return done;
      }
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

  // After y2kundo.html the chosen file is the patched one: the backup to
  // keep is the original, never this, so the line asks for none.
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
            (undoing ? 'Ersetze sie' :
                       'Sichere sie zuerst (etwa als VELK1.BAK) und ersetze sie dann') +
            ' durch die heruntergeladene Kopie.');
    return done;
  }

  // Said while y2kpatch.html asks, as a chooser does not say what it is
  // for (Firefox titles its file chooser with the page's title);
  // y2kundo.html's line has said it before its chooser.
  const linesWhileAsking = () => (undoing ? [] : [
    hasFolderPicker ? 'Nach J wähle den Ordner von VELK.' : 'Nach J wähle VELK1.EXE.',
  ]);

  return {
    linesWhileAsking, filePresent, openFile, fileLength, readByte, writeBytes, syncFile,
    closeFile,
    outcomes: {done, pastEnd},
  };
})());
