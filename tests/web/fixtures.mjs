// What the page's tests compare against, all from the fixtures tool
// (Y2K_FIXTURES), which takes it from the programs' own headers and the
// target states every platform's suite runs: the target's facts, the
// page's 25 rows for each outcome, the states, their files and the keys.
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';

const tool = process.env.Y2K_FIXTURES;
const run = (...args) => execFileSync(tool, args, {maxBuffer: 1 << 24});

export const facts = JSON.parse(run('facts'));
export const rows = JSON.parse(run('rows'));
const states = JSON.parse(run('states'));

// A stand-in for velk1.exe with pair at the site, of the supported length
// unless another is given.
export function target(pair, length = facts.supported_length) {
  return run('target', pair, String(length));
}

// A state of target_states.h by program and name, with its file before
// and after the run (null where there is none).
export function state(program, name) {
  const kind = program === 'y2kundo' ? 'undo' : 'patch';
  const found = states[kind].find((s) => s.name === name);
  if (!found) throw new Error(`no ${kind} state ${name}`);
  const bytes = (when) => run('state-bytes', kind, name, when);
  return {
    ...found,
    before: found.present ? bytes('before') : null,
    after: found.present ? bytes('after') : null,
  };
}
export const allStates = (program) =>
  states[program === 'y2kundo' ? 'undo' : 'patch'].map((s) => state(program, s.name));

// The keys every platform's suite presses at y2kpatch's question, by name,
// and whether each is a yes.
export const keys = states.keys;

// A file as the tests compare it: its length, the pair at the site and a
// hash of the whole.
export const describeBytes = (bytes) => ({
  length: bytes.length,
  site: bytes.subarray(facts.site, facts.site + 2).toString('latin1'),
  sha256: createHash('sha256').update(bytes).digest('hex'),
});

// The exit statuses by name, and what the page shows for one below the
// screen: its report and its status.
export const status = facts.statuses;
export const report = (exitStatus) => `${facts.reports[exitStatus]}\nStatus ${exitStatus}`;

// The lines below the screen that the page says for itself.
export const notes = {
  noFolder: 'Kein Ordner gewählt: nichts geändert.',
  noFile: 'Keine Datei gewählt: nichts geändert.',
  chooseFolder: 'Drücke eine Taste oder tippe auf den Bildschirm, um den Ordner ' +
      'von VELK zu wählen.',
  chooseFile: 'Drücke eine Taste oder tippe auf den Bildschirm, um VELK1.EXE zu ' +
      'wählen.',
  // y2kpatch.html's line while it asks, in place or for a copy.
  whatToChoose: (inPlace) => inPlace ? 'Nach J wähle den Ordner von VELK.' :
      'Nach J wähle VELK1.EXE.',
  tapForKeyboard: 'Tippe auf den Bildschirm, um die Tastatur zu öffnen.',
  copyOffered: (name) => `Die gewählte Datei ${name} ist unverändert: Sichere sie ` +
      'zuerst (etwa als VELK1.BAK) und ersetze sie dann durch die heruntergeladene Kopie.',
  undoneCopyOffered: (name) => `Die gewählte Datei ${name} ist unverändert: ` +
      'Ersetze sie durch die heruntergeladene Kopie.',
};

// The lines a screen that was before has gained, as a screen reader hears
// them: each row new, or the rest of one that grew.
export function gained(before, after) {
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

// What the page shows, read in the page: the screen's text, the lines
// below it, the report and the exit status (NaN while it runs).
export function readPage() {
  const lines = (id) => [...document.getElementById(id).children].map((e) => e.textContent);
  return {
    screen: document.getElementById('screen').textContent,
    note: lines('note'),
    report: document.getElementById('report').textContent,
    status: Number(document.body.dataset.exitStatus),
  };
}

// In the page: whether the screen asks its question, or y2kundo.html's
// line asks for the key that opens the picker. The prompt is written into
// asks's own source, as it runs in the page, where this module is not.
export const asks = Object.defineProperty(new Function(
    'return document.getElementById(\'screen\').textContent.includes(' +
    `${JSON.stringify(facts.prompt)});`), 'name', {value: 'asks'});
export function asksForTheChoice() {
  return [...document.getElementById('note').children].some(
      (e) => e.textContent.startsWith('Drücke eine Taste'));
}
export function ended() {
  return document.body.dataset.exitStatus !== undefined;
}
