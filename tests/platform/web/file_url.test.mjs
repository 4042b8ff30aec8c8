// SPDX-License-Identifier: MIT
// The page opened straight from the disk (file://), as a double click on the release's
// index.html does: the page carries its script and its module inside itself, so the game
// plays from there as from a server (the browser fetches nothing from the disk for it).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { launch } from './lib/browser.mjs';
import { requireBuild, WEB_DIR } from './lib/game.mjs';

requireBuild();

let browser, page;
before(async () => {
  browser = await launch();
  page = await browser.newPage();
});
after(() => browser?.close());

test('from file:// the game starts and waits for its first key, the loading look gone', async () => {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(pathToFileURL(join(WEB_DIR, 'index.html')).href);
  await page.waitForFunction(() => window.blackjack.state === 'key' || window.blackjack.state === 'failed',
    { timeout: 20000 });
  const shown = await page.evaluate(() => ({ state: window.blackjack.state, frame: window.blackjack.firstFrameAt !== null,
    notice: document.getElementById('notice').hidden, loading: document.getElementById('loading').hidden }));
  assert.deepEqual(shown, { state: 'key', frame: true, notice: true, loading: true });
  assert.deepEqual(errors, []);
});
