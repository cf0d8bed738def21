// WebKit, the engine of Safari: Debian's WebKitGTK driver
// (Y2K_WEBKIT_DRIVER) with its MiniBrowser (Y2K_MINIBROWSER) on a virtual
// display of xvfb-run, through selenium-webdriver; a session, and so a
// browser, for each case. MiniBrowser saves a download into $HOME without
// asking: the driver's own folder.
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

import {Builder, By, Key, until} from 'selenium-webdriver';

import {fileUrl} from '../chromium.mjs';
import {downloadIn} from './downloads.mjs';

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function whenListening(url) {
  for (let waited = 0; waited < 30000; waited += 200) {
    try {
      if ((await fetch(`${url}/status`)).ok) return;
    } catch (e) {
      // not yet
    }
    await sleep(200);
  }
  throw new Error(`WebKitWebDriver does not answer at ${url}`);
}

const keys = {Enter: Key.ENTER};

// A child listed a moment ago may have ended since.
function signal(pid, name) {
  try {
    process.kill(pid, name);
  } catch (e) {
    if (e.code !== 'ESRCH') throw e;
  }
}

// The browser's session may leave a FUSE mount in its home (the document
// portal's .cache/doc) for a while after it ended: unmount what is left
// under it, then remove it. A folder that still cannot go is left in /tmp
// with a warning: the cases have passed or failed by then.
function removeHome(home) {
  const mounted = readFileSync('/proc/mounts', 'utf8').split('\n')
      .map((line) => line.split(' ')[1]).filter((point) => point?.startsWith(`${home}/`));
  for (const point of mounted) {
    for (const [command, ...args] of [['fusermount', '-uz', point], ['umount', '-l', point]]) {
      try {
        execFileSync(command, args, {stdio: 'ignore'});
        break;
      } catch (e) {
        // the next way, or the warning below
      }
    }
  }
  try {
    rmSync(home, {recursive: true, force: true, maxRetries: 5, retryDelay: 200});
  } catch (e) {
    console.warn(`# left ${home}: ${e.message}`);
  }
}

export async function start() {
  const home = mkdtempSync(join(tmpdir(), 'y2kpatch-webkit-'));
  const port = await freePort();
  // A process group of its own, xvfb-run with its display and the driver
  // with its browsers, ended together.
  const server = spawn('xvfb-run', ['-a', process.env.Y2K_WEBKIT_DRIVER, `--port=${port}`],
                       {env: {...process.env, HOME: home}, detached: true, stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}`;
  await whenListening(url);
  return {
    async open(program) {
      const driver = await new Builder().usingServer(url).withCapabilities({
        'browserName': 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: process.env.Y2K_MINIBROWSER,
          args: ['--automation'],
        },
      }).build();
      await driver.get(fileUrl(program));
      const before = new Set(readdirSync(home));
      const press = (key) => driver.actions().sendKeys(keys[key] || key).perform();
      return {
        evaluate: (fn, arg) => driver.executeScript(`return (${fn})(arguments[0]);`, arg),
        press,
        async pressAndChoose(key, path) {
          // WebKit's automation cancels a chooser the page opens unless
          // files were queued for it, which classic WebDriver cannot do:
          // the input's click() opens nothing, and the file is sent to the
          // input. Cancelled, the chooser is WebKit's own.
          if (path) {
            await driver.executeScript(`
              const click = HTMLInputElement.prototype.click;
              HTMLInputElement.prototype.click = function() {
                if (this.type !== 'file') click.call(this);
              };`);
          }
          await press(key);
          if (path) {
            const input = await driver.wait(until.elementLocated(By.css('input[type=file]')), 10000);
            await input.sendKeys(path);
          }
        },
        download: () => downloadIn(home, before),
        close: () => driver.quit(),
      };
    },
    // The driver ended, xvfb-run ends its display and cleans up after it;
    // the group, should that hang.
    async stop() {
      const ended = new Promise((resolve) => server.once('exit', resolve));
      const children = readFileSync(`/proc/${server.pid}/task/${server.pid}/children`, 'utf8');
      for (const child of children.trim().split(/\s+/).filter(Boolean)) {
        signal(Number(child), 'SIGTERM');
      }
      if (await Promise.race([ended.then(() => true), sleep(10000).then(() => false)]) === false) {
        signal(-server.pid, 'SIGKILL');
      }
      removeHome(home);
    },
  };
}
