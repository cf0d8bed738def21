// A download as the browser left it in a folder: the one file that was not
// there before, once its name is final (Firefox writes NAME.part first) and
// its size holds still. Taken out of the folder once read.
import {readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

export async function downloadIn(folder, before = new Set()) {
  let last = null;
  for (let waited = 0; waited < 20000; waited += 100) {
    const names = readdirSync(folder).filter(
        (name) => !before.has(name) && !name.startsWith('.') && !name.endsWith('.part'));
    if (names.length > 1) throw new Error(`more than one download: ${names}`);
    if (names.length === 1) {
      const path = join(folder, names[0]);
      const size = statSync(path).size;
      if (last === size) {
        const bytes = readFileSync(path);
        rmSync(path);  // the next case's download may take the same name
        return {name: names[0], bytes};
      }
      last = size;
    }
    await sleep(100);
  }
  throw new Error(`no download in ${folder}`);
}
