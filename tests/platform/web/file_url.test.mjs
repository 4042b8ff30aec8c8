// SPDX-License-Identifier: MIT
// The page opened straight from the disk (file://), as a double click on the release's
// index.html does: the browser loads no WebAssembly from there, and the page says, in a line
// one can read, how to play it instead of staying black.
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

test('from file:// the page shows how to play it', async () => {
  await page.goto(pathToFileURL(join(WEB_DIR, 'index.html')).href);
  const notice = await page.waitForSelector('#notice:not([hidden])', { visible: true, timeout: 20000 });
  const shown = await notice.evaluate((n) => {
    const box = n.getBoundingClientRect(), style = getComputedStyle(n);
    return { text: n.textContent, width: box.width, height: box.height, inView: box.top >= 0 && box.bottom <= innerHeight,
      colour: style.color, background: style.backgroundColor };
  });
  assert.match(shown.text, /servidor web/);
  assert.match(shown.text, /make web-play/);
  assert.match(shown.text, /http:\/\/localhost:8000\//);
  assert.ok(shown.width > 200 && shown.height > 20 && shown.inView, `the line is in view: ${JSON.stringify(shown)}`);
  assert.notEqual(shown.colour, shown.background, 'its text stands out');
  assert.equal(await page.evaluate(() => window.blackjack.state), 'failed');
});
