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
  // is its 25 rows.
  const rows = [];
  for (let r = 0; r < 25; ++r) {
    if (r > 0) screen.append('\n');
    rows.push(document.createTextNode(' '.repeat(80)));
    screen.append(rows[r]);
  }

  // The log hears what the rows gained since it last listened: a new line,
  // or the rest of one that grew (the answer after "Ja/Nein:"). It listens
  // once the program stops to wait, so that a line written in parts is
  // said whole.
  const heard = rows.map(() => '');
  let listening = false;
  function sayWhatIsNew() {
    listening = false;
    for (let r = 0; r < rows.length; ++r) {
      const now = rows[r].data.trimEnd();
      const before = heard[r];
      if (now === before) continue;
      heard[r] = now;
      const added = before && now.startsWith(before) ?
          now.slice(before.length) : now;
      if (added.trim()) say(said, added.trim());
    }
  }

  function say(log, line) {
    const entry = document.createElement('div');
    entry.textContent = line;
    log.append(entry);
    return entry;
  }

  function showRow(row, text) {
    if (rows[row].data === text) return;
    rows[row].data = text;
    if (!listening) {
      listening = true;
      queueMicrotask(sayWhatIsNew);
    }
  }

  // A line below the screen, which a screen reader hears as it comes.
  const addNote = (line) => say(note, line);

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
    sayWhatIsNew();
    if (status !== 0 || reportText) {
      report.textContent = reportText + '\nStatus ' + status;
    }
    document.body.dataset.exitStatus = String(status);
  }

  return {program, showRow, addNote, bell, writeReport, holdInterruptions, end};
})();
