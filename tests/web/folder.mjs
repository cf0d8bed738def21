// The picked folder in headless Chromium, which cannot drive the real
// picker: the folder "velk" of the origin-private file system stands in,
// handed over by a replaced showDirectoryPicker, set up and read back from
// a page of the same origin; and faults put into the browser's file calls.
import {facts} from './fixtures.mjs';

// The folder picker replaced (an init script): it records how it was
// called and answers with the folder "velk", or fails as the case says;
// with hold, only once the test calls window.releasePicker().
export function replacePicker({failure = null, hold = false} = {}) {
  window.pickerCalls = [];
  window.showDirectoryPicker = async (options) => {
    window.pickerCalls.push(options);
    if (hold) await new Promise((resolve) => (window.releasePicker = resolve));
    if (failure) throw new DOMException('refused by the test', failure);
    const root = await navigator.storage.getDirectory();
    return root.getDirectoryHandle('velk');
  };
}

// Faults put into the browser's file calls, each as an init script.
export const faults = {
  writeFails: () => {
    FileSystemWritableFileStream.prototype.write = () =>
      Promise.reject(new DOMException('write refused by the test', 'InvalidStateError'));
  },
  quotaExceeded: () => {
    FileSystemWritableFileStream.prototype.write = () =>
      Promise.reject(new DOMException('quota exceeded', 'QuotaExceededError'));
  },
  // The commit fails once, discarding the change as Chromium does; the old
  // pair's commit after it goes through.
  firstCloseFails: () => {
    const close = FileSystemWritableFileStream.prototype.close;
    let failed = false;
    FileSystemWritableFileStream.prototype.close = function() {
      if (failed) return close.call(this);
      failed = true;
      return this.abort().then(() => {
        throw new DOMException('commit refused by the test', 'InvalidStateError');
      });
    };
  },
  // Another writer changes the file after the page's write and before its
  // commit, a moment after the page looked at it: empties it, or writes
  // these bytes (base64) in its place.
  anotherWriter: (base64) => {
    const create = FileSystemFileHandle.prototype.createWritable;
    const write = FileSystemWritableFileStream.prototype.write;
    FileSystemFileHandle.prototype.createWritable = async function(options) {
      const writable = await create.call(this, options);
      writable.fileHandle = this;
      return writable;
    };
    FileSystemWritableFileStream.prototype.write = async function(data) {
      await write.call(this, data);
      await new Promise((resolve) => setTimeout(resolve, 5));
      const other = await create.call(this.fileHandle, {keepExistingData: false});
      if (base64) await write.call(other, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
      await other.close();
    };
  },
  readFails: () => {
    Blob.prototype.arrayBuffer = () =>
      Promise.reject(new DOMException('read refused by the test', 'NotReadableError'));
  },
  permissionDenied: () => {
    FileSystemHandle.prototype.queryPermission = async () => 'denied';
    FileSystemHandle.prototype.requestPermission = async () => 'denied';
  },
  // Every call on a writable in a log, and the commit held until the test
  // lets it go.
  logAndHoldCommit: () => {
    window.fileCalls = [];
    const log = (call) => window.fileCalls.push(call);
    const create = FileSystemFileHandle.prototype.createWritable;
    FileSystemFileHandle.prototype.createWritable = function(options) {
      log(`createWritable ${JSON.stringify(options)}`);
      return create.call(this, options);
    };
    const proto = FileSystemWritableFileStream.prototype;
    const {seek, write, close, abort} = proto;
    proto.seek = function(position) {
      log(`seek ${position}`);
      return seek.call(this, position);
    };
    proto.write = function(data) {
      log(`write ${new TextDecoder().decode(data)}`);
      return write.call(this, data);
    };
    proto.abort = function() {
      log('abort');
      return abort.call(this);
    };
    proto.close = function() {
      log('close');
      return new Promise((resolve) => (window.releaseCommit = resolve))
          .then(() => close.call(this));
    };
  },
};

// The folder "velk" made anew with these files and folders; returns the
// setup page, which reads it back.
export async function makeFolder(context, origin, files, folders = []) {
  const setup = await context.newPage();
  await setup.goto(origin + '/setup');
  const encoded = Object.entries(files).map(([name, bytes]) => [name, bytes.toString('base64')]);
  await setup.evaluate(async ({encoded, folders}) => {
    const root = await navigator.storage.getDirectory();
    await root.removeEntry('velk', {recursive: true}).catch(() => {});
    const folder = await root.getDirectoryHandle('velk', {create: true});
    for (const [name, base64] of encoded) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const handle = await folder.getFileHandle(name, {create: true});
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
    }
    for (const name of folders) await folder.getDirectoryHandle(name, {create: true});
  }, {encoded, folders});
  return setup;
}

// What the folder holds, as describeBytes() has it for each file; "folder"
// for a folder.
export async function readFolder(setup) {
  return setup.evaluate(async (site) => {
    const hex = (buffer) =>
      [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
    const root = await navigator.storage.getDirectory();
    const folder = await root.getDirectoryHandle('velk');
    const held = {};
    for await (const handle of folder.values()) {
      if (handle.kind !== 'file') {
        held[handle.name] = 'folder';
        continue;
      }
      const bytes = await (await handle.getFile()).arrayBuffer();
      held[handle.name] = {
        length: bytes.byteLength,
        site: String.fromCharCode(...new Uint8Array(bytes).slice(site, site + 2)),
        sha256: hex(await crypto.subtle.digest('SHA-256', bytes)),
      };
    }
    return held;
  }, facts.site);
}

// A sync access handle, taken in a worker of the setup page, locks the file
// against every writable until the page closes.
export async function lock(setup, name) {
  await setup.evaluate(async (name) => {
    const code = `onmessage = async () => {
      const root = await navigator.storage.getDirectory();
      const folder = await root.getDirectoryHandle('velk');
      const file = await folder.getFileHandle(${JSON.stringify(name)});
      self.locked = await file.createSyncAccessHandle();
      postMessage('locked');
    };`;
    const worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
    await new Promise((resolve) => {
      worker.onmessage = resolve;
      worker.postMessage('lock');
    });
  }, name);
}
