// SPDX-License-Identifier: MIT
// A hidden page stands still: with the tab hidden for 31 s in the middle of the loading
// screen's 5 s of delays, the game reaches its first key read 5 s of shown time after its
// first frame, the hidden time not counted, and nothing moved meanwhile. In real time: the
// browser's throttling of hidden pages is what is tested.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

const HIDDEN_MS = 31000;

// Every change of the page's visibility, and every frame put on the canvas, on the page's clock.
function watch() {
  window.__visibility = [];
  document.addEventListener('visibilitychange', () => window.__visibility.push([document.visibilityState, performance.now()]));
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.__frames = [];
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.__frames.push(performance.now());
    return put.apply(this, args);
  };
}

let game, want;
before(async () => {
  want = expected('k');
  game = await Game.open({ virtualTime: false, hooks: `(${watch})()` });
});
after(() => game?.close());

test('hidden for 31 s, the game goes on where it stood: its delays hold to their length', async () => {
  await game.page.waitForFunction(() => window.blackjack.firstFrameAt !== null, { polling: 20 });
  await new Promise((r) => setTimeout(r, 1500));
  const other = await game.browser.newPage();
  await other.bringToFront();
  await new Promise((r) => setTimeout(r, HIDDEN_MS));
  await game.page.bringToFront();
  const s = await game.until(['key'], 1, 20000);
  const { visibility, frames } = await game.page.evaluate(() => ({ visibility: window.__visibility, frames: window.__frames }));
  assert.deepEqual(visibility.map(([v]) => v), ['hidden', 'visible']);
  const [[, hiddenAt], [, shownAt]] = visibility;
  assert.ok(shownAt - hiddenAt >= 30000, `hidden ${shownAt - hiddenAt} ms`);
  const stillFrames = frames.filter((t) => t > hiddenAt + 50 && t < shownAt);
  assert.deepEqual(stillFrames, [], 'nothing drawn while hidden');
  const shown = s.since - s.firstFrameAt - (shownAt - hiddenAt);
  const ratio = shown / want.waits[0].at;
  assert.ok(ratio >= 0.998 && ratio <= 1.005, `${shown.toFixed(1)} ms of shown time for ${want.waits[0].at} ms of delays`);
  assert.deepEqual(game.errors, []);
});
