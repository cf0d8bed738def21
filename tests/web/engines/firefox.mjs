// Firefox (Y2K_FIREFOX, Debian's ESR) headless through puppeteer-core over
// WebDriver BiDi; each case in a browser context of its own. Debian 12
// has 153 with its security updates and 140 without them, and 140's BiDi
// neither tells of a file chooser nor sets where downloads go: the driver
// asks which it has, and downloads go where the preferences say in both.
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

import {fileUrl} from '../chromium.mjs';
import {downloadIn} from './downloads.mjs';

// Whether the browser reports a file chooser the page opens, so that the
// test can answer or cancel it there: a chooser opened on a blank page.
async function reportsChoosers(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setContent('<input type="file">');
  const chooser = page.waitForFileChooser({timeout: 3000});
  await page.click('input');
  const reported = await chooser.then((opened) => opened.cancel().then(() => true),
                                      () => false);
  await context.close();
  return reported;
}

export async function start() {
  const downloads = mkdtempSync(join(tmpdir(), 'y2kpatch-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.Y2K_FIREFOX,
    headless: true,
    extraPrefsFirefox: {
      // puppeteer has Firefox cancel every file chooser, the page's own
      // too; waitForFileChooser answers it instead.
      'remote.bidi.dismiss_file_pickers.enabled': false,
      // The downloads panel, which opens after a download, would cancel
      // the next case's chooser as it opens.
      'browser.download.alwaysOpenPanel': false,
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
    },
  });
  const reported = await reportsChoosers(browser);
  return {
    async open(program) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(fileUrl(program));
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        async pressAndChoose(key, path) {
          if (reported) {
            const chooser = page.waitForFileChooser();
            await page.keyboard.press(key);
            const opened = await chooser;
            await (path ? opened.accept([path]) : opened.cancel());
            return;
          }
          // Where Firefox does not report it, the chooser would wait for
          // ever: the input's click() opens nothing, and the file goes to
          // the input, or the input hears the cancel a chooser would send.
          await page.evaluate(() => {
            const click = HTMLInputElement.prototype.click;
            HTMLInputElement.prototype.click = function() {
              if (this.type !== 'file') click.call(this);
            };
          });
          await page.keyboard.press(key);
          const input = await page.waitForSelector('input[type=file]');
          if (path) {
            await input.uploadFile(path);
          } else {
            await input.evaluate((element) => element.dispatchEvent(new Event('cancel')));
          }
        },
        download: () => downloadIn(downloads),
        close: () => context.close(),
      };
    },
    async stop() {
      await browser.close();
      rmSync(downloads, {recursive: true, force: true});
    },
  };
}
