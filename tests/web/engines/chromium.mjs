// Chromium without the File System Access API, as the other engines are,
// through playwright-core: its file chooser event and its download event.
import {readFileSync} from 'node:fs';

import {fileUrl, launchChromium} from '../chromium.mjs';

export async function start() {
  const browser = await launchChromium();
  return {
    async open(program) {
      const context = await browser.newContext({acceptDownloads: true});
      const page = await context.newPage();
      await page.addInitScript(() => delete window.showDirectoryPicker);
      // Listened for from the start: playwright takes over the chooser only
      // some time after the first listener, and a chooser opened before
      // that is never reported.
      const chooser = new Promise((resolve) => page.once('filechooser', resolve));
      const downloaded = new Promise((resolve) => page.once('download', resolve));
      await page.goto(fileUrl(program));
      return {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: (key) => page.keyboard.press(key),
        async pressAndChoose(key, path) {
          await page.keyboard.press(key);
          await (await chooser).setFiles(path ? [path] : []);
        },
        async download() {
          const download = await downloaded;
          return {name: download.suggestedFilename(),
                  bytes: readFileSync(await download.path())};
        },
        close: () => context.close(),
      };
    },
    stop: () => browser.close(),
  };
}
