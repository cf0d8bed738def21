// A desktop with the Orca screen reader for the pages' tests: Xvfb, a
// private D-Bus session with the accessibility bus, openbox, and Orca with a
// German voice, whose speech speech-dispatcher hands to a module that takes
// the time of fast speech and then appends the utterance with its language
// to a file; the browser in it is driven with xdotool, as a user's keyboard
// would.
import {spawn, execFileSync} from 'node:child_process';
import {mkdirSync, openSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

// One utterance ends with this, so that one with line ends in it stays whole.
const end = '\x1e';

function speechDispatcherConfig(home, spoken) {
  const folder = join(home, '.config/speech-dispatcher');
  mkdirSync(join(folder, 'modules'), {recursive: true});
  writeFileSync(join(folder, 'speechd.conf'), [
    'AudioOutputMethod "alsa"',
    'AudioALSADevice "null"',
    'AddModule "record" "sd_generic" "record.conf"',
    'DefaultModule record',
    'DefaultLanguage "de"',
    '',
  ].join('\n'));
  // An utterance takes as long to say as at fast speech, 50 characters a
  // second, and is recorded once it is said to its end: one that Orca cuts
  // short (speech-dispatcher ends the command) is not heard. Its start is
  // recorded too, so that a test can wait for the speech to end. Without
  // the languages and voices no module loads; the long chunk and no
  // delimiters keep an utterance in one piece.
  // (The module puts each of $DATA and $LANGUAGE in only once.)
  const say = [
    `f=$(mktemp -p ${join(home, '..')})`,
    "printf 'E\\\\t%s\\\\t%s' '$LANGUAGE' '$DATA' > $f",
    'n=$(wc -c < $f)',
    `printf 'S\\\\t%d\\\\036' $n >> ${spoken}`,
    'sleep $(printf %d.%02d $((n / 50)) $((n % 50 * 2)))',
    `{ cat $f; printf '\\\\036'; } >> ${spoken}`,
    'rm $f',
  ].join('; ');
  writeFileSync(join(folder, 'modules/record.conf'), [
    `GenericExecuteSynth "${say}"`,
    'GenericMaxChunkLength 100000',
    'GenericDelimiters ""',
    'GenericLanguage "de" "de" "utf-8"',
    'GenericLanguage "en" "en" "utf-8"',
    'AddVoice "de" "MALE1" "de"',
    'AddVoice "en" "MALE1" "en"',
    '',
  ].join('\n'));
}

// Orca as a German user has it: a German voice, the rest as it comes.
function orcaSettings(home) {
  const folder = join(home, '.local/share/orca');
  mkdirSync(folder, {recursive: true});
  writeFileSync(join(folder, 'user-settings.conf'), JSON.stringify({
    general: {
      voices: {default: {established: true,
                         family: {name: 'de', lang: 'de', dialect: '', variant: null}}},
    },
    profiles: {default: {profile: ['Default', 'default'], pronunciations: {}, keybindings: {}}},
    pronunciations: {},
    keybindings: {},
  }));
}

// Starts a process in its own group, ended with the desktop.
function start(command, args, env, log) {
  const child = spawn(command, args, {env, detached: true, stdio: ['ignore', log, log]});
  child.on('error', () => {});
  return child;
}

async function until(what, seconds) {
  for (let waited = 0; waited < seconds * 10; ++waited) {
    if (what()) return true;
    await sleep(100);
  }
  return false;
}

// A line from a child's standard output: what Xvfb and dbus-daemon print
// once they are ready (the display's number, the bus's address).
const firstLine = (child) => new Promise((resolve, reject) => {
  let text = '';
  child.stdout.on('data', (chunk) => {
    text += chunk;
    if (text.includes('\n')) resolve(text.split('\n')[0]);
  });
  child.on('exit', () => reject(new Error(`${child.spawnfile} ended before it was ready`)));
});

const started = (command, args, env) =>
  spawn(command, args, {env, detached: true, stdio: ['ignore', 'pipe', 'ignore']});

export async function startDesktop() {
  // Digits only, in the path the user types into a chooser.
  const folder = join(tmpdir(), `y2k-orca-${process.pid}-${Date.now()}`);
  mkdirSync(folder);
  const home = join(folder, 'home');
  const runtime = join(folder, 'runtime');
  mkdirSync(home);
  mkdirSync(runtime, {mode: 0o700});
  const spoken = join(folder, 'spoken');
  writeFileSync(spoken, '');
  speechDispatcherConfig(home, spoken);
  orcaSettings(home);
  const log = (name) => openSync(join(folder, name), 'a');
  const env = {
    PATH: process.env.PATH, HOME: home, XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, '.local/share'),
    LANG: 'C.UTF-8', GNOME_ACCESSIBILITY: '1', ACCESSIBILITY_ENABLED: '1',
  };
  const children = [];
  // A display no other run has.
  const xvfb = started('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24',
                                '-nolisten', 'tcp'], env);
  children.push(xvfb);
  env.DISPLAY = `:${await firstLine(xvfb)}`;
  // The session bus, its address handed back on its own line.
  const bus = started('dbus-daemon', ['--session', '--nofork', '--print-address=1'], env);
  children.push(bus);
  env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus);
  // GTK's choosers open in the folder the browser was started in, where a
  // folder's path typed into them is taken.
  execFileSync('gsettings', ['set', 'org.gtk.Settings.FileChooser', 'startup-mode', 'cwd'],
               {env});
  children.push(start('openbox', [], env, log('openbox.log')));
  const debug = join(folder, 'orca.debug');
  children.push(start('orca', [`--debug-file=${debug}`], env, log('orca.log')));
  const records = () => readFileSync(spoken, 'utf8').split(end).filter(Boolean);
  const desktop = {
    folder, env, children,
    // Every utterance said to its end so far: {language, text}.
    spoken: () => records().filter((r) => r.startsWith('E\t')).map((record) => {
      const [, language, ...text] = record.split('\t');
      return {language, text: text.join('\t')};
    }),
    debug: () => readFileSync(debug, 'utf8'),
    key: (...keys) => execFileSync('xdotool', ['key', '--clearmodifiers', ...keys], {env}),
    type: (text) => execFileSync('xdotool', ['type', '--delay', '60', text], {env}),
    // Text put in at once, as pasted: typed, it races the completion of
    // Firefox's chooser's location field.
    paste: (text) => {
      execFileSync('xclip', ['-selection', 'clipboard'], {env, input: text, stdio: ['pipe', 'ignore', 'ignore']});
      desktop.key('ctrl+v');
    },
    // Waits until the last utterance has been said to its end and nothing
    // followed for a while, as a listener who hears each line out before
    // the next key would.
    // (One cut short has no end: it counts as said once its time is up.)
    quiet: async (seconds = 1.5, most = 60) => {
      let count = -1;
      let since = 0;
      for (let waited = 0; waited < most * 10; ++waited) {
        const now = records();
        if (now.length !== count) [count, since] = [now.length, waited];
        const last = now[now.length - 1] || 'E';
        const speaking = last.startsWith('S\t') ? Number(last.slice(2)) / 50 : 0;
        if (waited - since >= (speaking + seconds) * 10) return;
        await sleep(100);
      }
    },
    // Every process of the desktop: each group it started, and whatever
    // left its group but runs on the desktop's folder (speech-dispatcher).
    stop: () => {
      const end = (pid) => {
        try {
          process.kill(pid, 'SIGTERM');
        } catch {
          // already gone
        }
      };
      for (const child of [...children].reverse()) end(-child.pid);
      const running = execFileSync('ps', ['-eo', 'pid=,args='], {encoding: 'utf8'});
      for (const line of running.split('\n')) {
        if (line.includes(folder)) end(Number(line.trim().split(' ')[0]));
      }
    },
    // (The portal that Chromium's folder picker needs mounts its document
    // store in the runtime folder.)
    remove: () => {
      try {
        execFileSync('fusermount3', ['-u', '-z', join(runtime, 'doc')], {stdio: 'ignore'});
      } catch {
        // not mounted
      }
      rmSync(folder, {recursive: true, force: true});
    },
  };
  // Ended or stopped, the test takes its desktop with it.
  process.once('exit', desktop.stop);
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.once(signal, () => {
      desktop.stop();
      process.exit(1);
    });
  }
  // Orca is up once it has said so.
  if (!await until(() => desktop.spoken().length > 0, 30)) {
    desktop.stop();
    throw new Error(`Orca said nothing; see ${folder}`);
  }
  return desktop;
}

// A browser on the desktop with the page at url, started in folder:
// Firefox ESR with a fresh profile whose downloads go to downloads, or
// Chromium with its accessibility on.
export function openBrowser(desktop, engine, url, folder, downloads) {
  const profile = join(desktop.folder, `${engine}-${desktop.children.length}`);
  mkdirSync(profile);
  const options = {env: desktop.env, cwd: folder, detached: true,
                   stdio: ['ignore', 'ignore', openSync(`${profile}.log`, 'a')]};
  let child;
  if (engine === 'firefox') {
    // Nothing at the first start but the page; GTK's own chooser.
    writeFileSync(join(profile, 'user.js'), [
      ['browser.shell.checkDefaultBrowser', false],
      ['browser.aboutwelcome.enabled', false],
      ['datareporting.policy.dataSubmissionEnabled', false],
      ['toolkit.telemetry.reportingpolicy.firstRun', false],
      ['browser.startup.homepage_override.mstone', 'ignore'],
      ['widget.use-xdg-desktop-portal.file-picker', 0],
      ['browser.download.dir', downloads],
      ['browser.download.folderList', 2],
      ['browser.download.useDownloadDir', true],
      // The downloads panel, after which Orca 43 says nothing until the
      // focus moves (its own fault, which the docs tell how to get out
      // of), stays closed.
      ['browser.download.alwaysOpenPanel', false],
      ['browser.download.panel.shown', true],
    ].map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
        .join(''));
    child = spawn(process.env.Y2K_FIREFOX, ['--profile', profile, '--no-remote', url], options);
  } else {
    // Its sandbox cannot run as root, as this test does in CI.
    const root = process.getuid() === 0 ? ['--no-sandbox'] : [];
    child = spawn(process.env.Y2K_CHROMIUM, [
      ...root, '--force-renderer-accessibility', `--user-data-dir=${profile}`,
      '--no-first-run', '--disable-gpu', '--disable-quic', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--password-store=basic', url,
    ], options);
  }
  child.on('error', () => {});
  desktop.children.push(child);
  return () => {
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      // already gone
    }
  };
}
