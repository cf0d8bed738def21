// node dosbox_x.mjs FOLDER CPUTYPE [KEY]
// Runs FOLDER's RUN.BAT in DOSBox-X for node (npm emulators), headless,
// with the processor CPUTYPE (8086, 286, 386) on its normal core, FOLDER
// as C:. KEY, a letter, is pressed once SCREENS.BIN is there, which the
// batch makes just before the program it answers. The run is over when
// the batch has made END.TXT; then every file of C: goes back to FOLDER.
// Says what went wrong on standard error and ends with status 1.
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";

const [folder, cputype, key] = process.argv.slice(2);
const give_up_after_ms = 60000;

const require = createRequire(import.meta.url);
const dist = dirname(require.resolve("emulators"));
require("emulators");
const emulators = globalThis.emulators;
emulators.pathPrefix = dist + "/";

// js-dos's key codes, as GLFW's: the letters from 65 on.
function code(letter) {
  return letter.toUpperCase().charCodeAt(0);
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The files of C:, without its folders.
async function names(ci) {
  return (await ci.fsTree()).nodes
    .filter((node) => node.nodes === null)
    .map((node) => node.name);
}

async function run() {
  // Copies: the emulator takes each file's whole buffer, not its view.
  const files = readdirSync(folder).map((name) => ({
    path: name,
    contents: Uint8Array.from(readFileSync(join(folder, name))),
  }));
  const dosboxConf = [
    "[cpu]",
    "core=normal",
    `cputype=${cputype}`,
    "cycles=max",
    "[autoexec]",
    "mount c .",
    "c:",
    "RUN.BAT",
  ].join("\n");
  const ci = await emulators.dosboxXNode([
    ...files,
    { dosboxConf, jsdosConf: { version: "8" } },
  ]);
  const give_up = Date.now() + give_up_after_ms;
  let pressed = !key;
  for (;;) {
    const there = await names(ci);
    if (there.includes("END.TXT")) break;
    if (!pressed && there.includes("SCREENS.BIN")) {
      ci.simulateKeyPress(code(key));
      pressed = true;
    }
    if (Date.now() > give_up) throw new Error("RUN.BAT did not end");
    await sleep(20);
  }
  for (const name of await names(ci)) {
    if (name.startsWith(".")) continue;  // js-dos's own settings
    writeFileSync(join(folder, name), await ci.fsReadFile(name));
  }
  await ci.exit();
}

function fail(error) {
  process.stderr.write(`dosbox_x.mjs: ${error?.stack ?? error}\n`);
  process.exit(1);
}
// Where the emulator throws outside the run, node would print the line it
// threw from: all of its one minified line.
process.on("uncaughtException", fail);
run().then(() => process.exit(0), fail);
