// The C++ side's calls into the page (page.h, answered by page.js, keys.js
// and target.js), by way of the program's memory. The waiting ones suspend the program through asyncify until the
// browser has answered.
mergeInto(LibraryManager.library, {
  y2k_web_show_row: function(row, text, length) {
    y2kPage.showRow(row, UTF8ToString(text, length));
  },
  y2k_web_bell: function() {
    y2kPage.bell();
  },
  y2k_web_read_key: function() {
    return Asyncify.handleSleep((wakeUp) => y2kPage.readKey(wakeUp));
  },
  y2k_web_write_report: function(text, length) {
    y2kPage.writeReport(UTF8ToString(text, length));
  },
  y2k_web_file_present: function(name) {
    return Asyncify.handleAsync(() => y2kPage.filePresent(UTF8ToString(name)));
  },
  y2k_web_open_file: function(name, writing, handle) {
    return Asyncify.handleAsync(async () => {
      const [outcome, h] =
          await y2kPage.openFile(UTF8ToString(name), writing !== 0);
      HEAP32[handle >> 2] = h;
      return outcome;
    });
  },
  y2k_web_file_length: function(handle, length) {
    HEAPU32[length >> 2] = y2kPage.fileLength(handle);
    return y2kPage.outcomes.done;
  },
  y2k_web_read_byte: function(handle, offset, byte) {
    return Asyncify.handleAsync(async () => {
      const read = await y2kPage.readByte(handle, offset >>> 0);
      if (read.outcome !== undefined) return read.outcome;
      HEAPU8[byte] = read.byte;
      return y2kPage.outcomes.done;
    });
  },
  y2k_web_write_bytes: function(handle, offset, bytes, count) {
    // A copy: the program's memory is not the page's to keep.
    const data = HEAPU8.slice(bytes, bytes + count);
    return Asyncify.handleAsync(
        () => y2kPage.writeBytes(handle, offset >>> 0, data));
  },
  y2k_web_sync_file: function(handle) {
    return Asyncify.handleAsync(() => y2kPage.syncFile(handle));
  },
  y2k_web_close_file: function(handle) {
    return Asyncify.handleAsync(() => y2kPage.closeFile(handle));
  },
  y2k_web_hold_interruptions: function(held) {
    y2kPage.holdInterruptions(held !== 0);
  },
  y2k_web_end: function(status) {
    y2kPage.end(status);
  },
});
