// The page around the program: its screen's rows, the log that says them
// to a screen reader, the lines below the screen and the end of the run.
// keys.js adds the key, target.js the target; library.js calls them all
// through y2kPage. Nothing here sends anything anywhere.
const y2kPage = (() => {
  const screen = document.getElementById('screen');
  const said = document.getElementById('said');
  const note = document.getElementById('note');
  const report = document.getElementById('report');
  // y2kpatch or y2kundo, as the build wrote it into the page.
  const program = document.body.dataset.program;

  // One text node per row, joined by line ends, so that the screen's text
  // is its 25 rows: the first screen, which the build wrote in, split where
  // its lines end.
  screen.normalize();
  const rows = [screen.firstChild];
  for (let end; (end = rows[rows.length - 1].data.indexOf('\n')) >= 0;) {
    rows.push(rows[rows.length - 1].splitText(end).splitText(1));
  }

  // The log is the page as a screen reader hears it: the rows' new lines
  // (a new row, or the rest of one that grew, as the answer after
  // "Ja/Nein:"), the lines below the screen and the report, each once and
  // in order. Screen readers say the entries of a log out of order where
  // several come at once, drop the rest of their queue at a key or a focus,
  // and drop whatever a page says while it loads or has lost the focus to
  // a chooser. So all that comes until the program waits for the user (or
  // ends) is one entry, its lines joined by line ends, and it is added
  // once the page is loaded, focused and drawn. The first one begins with
  // the page's heading, which a screen reader in the answer field would
  // not read, unless the screen's first line is the heading itself.
  const heading = document.querySelector('h1').textContent;
  const heard = rows.map(() => '');
  const unsaid = [];
  let headingSaid = false;

  // The rows' gain since they were last heard, to the lines not yet said.
  function hearRows() {
    for (let r = 0; r < rows.length; ++r) {
      const now = rows[r].data.trimEnd();
      const before = heard[r];
      if (now === before) continue;
      heard[r] = now;
      const added = before && now.startsWith(before) ?
          now.slice(before.length) : now;
      if (added.trim()) unsaid.push(added.trim());
    }
  }

  let choosing = false;
  let userAwaited = false;  // the program waits for a key, or has ended
  let waiting = null;  // what speaks once the page is ready to be heard
  const ready = () => userAwaited && !choosing &&
      document.readyState === 'complete' && document.hasFocus();
  function speakWhenReady() {
    if (!waiting || !ready()) return;
    const speak = waiting;
    waiting = null;
    requestAnimationFrame(() => setTimeout(speak));
  }
  window.addEventListener('focus', speakWhenReady);
  window.addEventListener('load', speakWhenReady);

  function speak() {
    if (!ready()) {
      waiting = speak;
      return;
    }
    hearRows();
    if (unsaid.length === 0) return;
    if (!headingSaid && unsaid[0] !== heading) unsaid.unshift(heading);
    headingSaid = true;
    const entry = document.createElement('div');
    entry.textContent = unsaid.join('\n');
    unsaid.length = 0;
    said.append(entry);
  }

  // Called once the program stops to wait, so that a line written in parts
  // is said whole.
  function speakSoon() {
    if (waiting) return;
    waiting = speak;
    speakWhenReady();
  }

  // While a chooser is open, the page is not heard; it says what came
  // meanwhile once the focus is back, in the answer field: a screen reader
  // whose focus is elsewhere (on the file field that opened the chooser,
  // which is gone) takes the page for an inactive tab and drops the log.
  // The field is focused once the window has the focus back and the
  // browser has put its own focus where it was, a frame later.
  function chooserOpen(open) {
    if (open) {
      choosing = true;
      return;
    }
    const back = () => {
      if (!document.hasFocus()) return;
      window.removeEventListener('focus', back);
      requestAnimationFrame(() => {
        y2kPage.focusAnswerField();
        requestAnimationFrame(() => {
          choosing = false;
          speakWhenReady();
        });
      });
    };
    window.addEventListener('focus', back);
    back();
  }

  function awaitsUser(awaits) {
    userAwaited = awaits;
    speakWhenReady();
  }

  function showRow(row, text) {
    if (rows[row].data === text) return;
    rows[row].data = text;
    queueMicrotask(speakSoon);
  }

  // A line below the screen, said after what the screen showed before it.
  function addNote(line) {
    hearRows();
    unsaid.push(line);
    speakSoon();
    const shown = document.createElement('div');
    shown.textContent = line;
    note.append(shown);
    return shown;
  }
  speakSoon();

  // A browser without WebAssembly, or one that will not compile it, would
  // show the question and take no key, without a word. emscripten says so
  // through onAbort where it gives up; where the compile is refused, it
  // throws, which ends the page's script, and the window hears that.
  let cannotRunSaid = false;
  function cannotRun(what) {
    if (cannotRunSaid) return;
    cannotRunSaid = true;
    addNote('Das Programm kann in diesem Browser nicht laufen: ' + what);
    awaitsUser(true);
  }
  const onStartFailed = (event) => cannotRun(event.error || event.message);
  window.addEventListener('error', onStartFailed);
  Module['onAbort'] = cannotRun;
  // Compiled, the program starts once the page is drawn: the first screen
  // is there already, and a key pressed before is held for it.
  Module['preRun'] = [() => {
    window.removeEventListener('error', onStartFailed);
    addRunDependency('the first frame');
    requestAnimationFrame(
        () => setTimeout(() => removeRunDependency('the first frame')));
  }];

  // A task later, so that the lines after it are not held for the audio
  // device, which can take longer to open than the whole run; still within
  // the key's activation, which lets the page make a sound.
  function bell() {
    setTimeout(ring);
  }
  function ring() {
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
  // the body, and the report with it. Keys are the browser's again.
  function end(status) {
    y2kPage.stopTakingKeys();
    hearRows();
    if (status !== 0 || reportText) {
      report.textContent = reportText + '\nStatus ' + status;
      unsaid.push(...report.textContent.split('\n').filter((line) => line.trim()));
    }
    speakSoon();
    awaitsUser(true);
    document.body.dataset.exitStatus = String(status);
  }

  return {
    program, showRow, addNote, chooserOpen, awaitsUser, bell, writeReport,
    holdInterruptions, end,
  };
})();
