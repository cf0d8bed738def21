// Firefox (Y2K_FIREFOX, Debian's ESR) headless through puppeteer-core over
// WebDriver BiDi; each case in a browser context of its own, whose
// downloads go into a folder of its own.
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

import {fileUrl} from '../chromium.mjs';
import {downloadIn} from './downloads.mjs';

export async function start() {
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
    },
  });
  return {
    async open(program) {
      const folder = mkdtempSync(join(tmpdir(), 'y2kpatch-firefox-'));
      const context = await browser.createBrowserContext(
          {downloadBehavior: {policy: 'allow', downloadPath: folder}});
      const page = await context.newPage();
      await page.goto(fileUrl(program));
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        async pressAndChoose(key, path) {
          const chooser = page.waitForFileChooser();
          await page.keyboard.press(key);
          const opened = await chooser;
          await (path ? opened.accept([path]) : opened.cancel());
        },
        download: () => downloadIn(folder),
        async close() {
          await context.close();
          rmSync(folder, {recursive: true, force: true});
        },
      };
    },
    stop: () => browser.close(),
  };
}
