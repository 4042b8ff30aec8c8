// SPDX-License-Identifier: MIT
// The page on a touch screen with no audio allowed: the keypad shows, a tap on the screen is
// "any key", the keypad's keys answer the menus, and the game plays on silently.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// Tap the loading screen, "1" Enter at the start menu, bet "1" Enter, stand "2" Enter.
const TAPS = ['#screen', '[data-key="49"]', '[data-key="13"]', '[data-key="49"]', '[data-key="13"]',
  '[data-key="50"]', '[data-key="13"]'];
const SCRIPT = '\\s1\\n1\\n2\\n';

let game, want;
before(async () => {
  want = expected(SCRIPT);
  game = await Game.open({ touch: true, audio: 'denied' });
});
after(() => game?.close());

test('the keypad shows where there is no keyboard', async () => {
  await game.until(['key'], 1);
  assert.equal(await game.page.$eval('#keypad', (k) => !k.hidden && getComputedStyle(k).display !== 'none'), true);
  const box = await (await game.page.$('#screen')).boundingBox();
  assert.ok(box.width <= 412 && Math.abs(box.width / box.height - 4 / 3) < 0.01, `screen ${box.width}x${box.height}`);
  const button = await (await game.page.$('#fullscreen')).boundingBox();
  assert.ok(button.y + button.height <= box.y, 'the full-screen button above the screen, in the black band');
  assert.ok(await game.page.$eval('#fullscreen', (b) => Number(getComputedStyle(b).opacity) > 0.5), 'and shown');
});

test('taps play the game, prompt by prompt as the headless backend shows it, without sound', async () => {
  for (const [i, selector] of TAPS.entries()) {
    await game.until(['key', 'line'], i + 1);
    const bad = await game.differences(want.waits[i], want.font, want.palette);
    assert.deepEqual(bad.slice(0, 8), [], `before tap ${i} (${selector}): ${bad.length} cells differ`);
    await game.tap(selector);
  }
  await game.until(['key', 'line'], TAPS.length + 1);
  assert.deepEqual(game.errors, []);
  assert.equal(await game.page.evaluate(() => typeof window.AudioContext), 'undefined');
});
