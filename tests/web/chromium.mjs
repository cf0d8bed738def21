// Headless Chromium (Y2K_CHROMIUM) through playwright-core, and the pages
// (in Y2K_PAGES) served from 127.0.0.1, whose origin has the
// origin-private file system that stands in for a picked folder.
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {chromium} from 'playwright-core';

export const pageFile = (program) => join(process.env.Y2K_PAGES, `${program}.html`);
export const fileUrl = (program) => pathToFileURL(pageFile(program)).href;

export async function launchChromium(options = {}) {
  // The machine has no network: nothing in the background may try it.
  return chromium.launch({
    executablePath: process.env.Y2K_CHROMIUM,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update',
           '--disable-sync'],
    ...options,
  });
}

// Each page at /NAME.html, and a page without a program at /setup, from
// which the tests set up the origin-private folder and read it back.
export async function servePages() {
  const pages = {};
  for (const program of ['y2kpatch', 'y2kundo']) {
    pages[`/${program}.html`] = readFileSync(pageFile(program));
  }
  const server = createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html; charset=utf-8');
    response.end(pages[request.url] || '<!DOCTYPE html><title>setup</title>');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => server.close(),
  };
}
