// SPDX-License-Identifier: MIT
// The page on a phone (a touch screen of 412 by 915), held upright and then sideways:
// upright the screen takes the width and the black band below it asks, in Spanish, to turn
// the phone; sideways the screen takes the whole height with the keypad beside it. The
// keypad plays the game either way, and the full-screen button asks to keep it sideways.
// Every control is at least 44 px each way with room around it; the keypad's erase key takes
// a stray digit back, and Enter stands beside no key that ends the game; the end screen
// shows only the button to play again.
// BLACKJACK_SCREENSHOTS=DIR keeps a picture of each layout there.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// Tap the loading screen, "1" Enter at the start menu (upright); bet "1" Enter, at the hand
// menu a stray "3" (leave) erased and "2" Enter (stand) (sideways); then "2" Enter for no
// more hands, a tap on the final score and one on the credits.
const key = (code) => `[data-key="${code}"]`;
const UPRIGHT = ['#screen', key(49), key(13)];
const SIDEWAYS = [key(49), key(13), key(51), key(8), key(50), key(13)];
const TO_THE_END = [key(50), key(13), '#screen', '#screen'];
const SCRIPT = '\\s1\\n1\\n3\\b2\\n2\\n\\s\\s';

// Every orientation lock asked for is recorded and refused, as a browser that allows none
// refuses it; `window.__lockThrows` makes the next one throw instead.
function orientationHooks() {
  window.__locks = [];
  ScreenOrientation.prototype.lock = function (orientation) {
    window.__locks.push(orientation);
    if (window.__lockThrows) throw new TypeError('no lock here');
    return Promise.reject(new DOMException('not allowed here', 'NotSupportedError'));
  };
}

let game, want, taps = 0;
before(async () => {
  want = expected(SCRIPT);
  game = await Game.open({ touch: [412, 915], audio: 'denied', hooks: `(${orientationHooks})()` });
});
after(() => game?.close());

// Where each part of the page is, and whether it shows.
function layout() {
  return game.page.evaluate(() => Object.fromEntries(['screen', 'keypad', 'turn', 'fullscreen'].map((id) => {
    const e = document.getElementById(id), r = e.getBoundingClientRect();
    const shown = !e.closest('[hidden]') && getComputedStyle(e).display !== 'none' && r.width > 0;
    return [id, { shown, left: r.left, top: r.top, right: r.right, bottom: r.bottom, text: e.textContent.trim() }];
  })));
}
const near = (a, b) => Math.abs(a - b) < 1;

async function tapThrough(selectors) {
  for (const selector of selectors) {
    await game.until(['key', 'line'], taps + 1);
    const bad = await game.differences(want.waits[taps], want.font, want.palette);
    assert.deepEqual(bad.slice(0, 8), [], `before tap ${taps} (${selector}): ${bad.length} cells differ`);
    await game.tap(selector);
    taps++;
  }
  await game.until(['key', 'line'], taps + 1);
}

// Every control shown, the switch of the lines read aloud as it shows with the focus: at
// least 44 by 44 CSS px, and 8 px or more from any other.
async function badControls() {
  return game.page.evaluate(() => {
    const speech = document.getElementById('speech');
    speech.focus();
    const boxes = [...document.querySelectorAll('button, #speech-switch')].map((e) => {
      const r = e.getBoundingClientRect();
      const shown = !e.closest('[hidden]') && getComputedStyle(e).display !== 'none' && r.width > 0 && !e.closest('dialog:not([open])');
      return { name: e.getAttribute('aria-label') || e.textContent.trim(), shown, r };
    }).filter((b) => b.shown);
    speech.blur();
    const bad = [];
    for (const [i, a] of boxes.entries()) {
      if (a.r.width < 44 || a.r.height < 44) bad.push(`${a.name} is ${a.r.width}x${a.r.height}`);
      for (const b of boxes.slice(i + 1)) {
        if (b.name.startsWith('Leer') || a.name.startsWith('Leer')) continue;  // shown alone, over the rest
        const gap = Math.max(a.r.left - b.r.right, b.r.left - a.r.right, a.r.top - b.r.bottom, b.r.top - a.r.bottom);
        if (gap < 8) bad.push(`${a.name} and ${b.name} ${gap} px apart`);
      }
    }
    return bad;
  });
}

// The keypad's keys in the order they stand, and which of them stand beside Enter.
async function besideEnter() {
  return game.page.$$eval('#keypad button', (keys) => {
    const enter = keys.find((k) => k.dataset.key === '13').getBoundingClientRect();
    return keys.filter((k) => k.dataset.key !== '13').filter((k) => {
      const r = k.getBoundingClientRect();
      const gap = Math.max(r.left - enter.right, enter.left - r.right, r.top - enter.bottom, enter.top - r.bottom);
      const nearest = Math.min(...keys.filter((o) => o.dataset.key !== '13').map((o) => {
        const q = o.getBoundingClientRect();
        return Math.max(q.left - enter.right, enter.left - q.right, q.top - enter.bottom, enter.top - q.bottom);
      }));
      return gap === nearest;
    }).map((k) => k.textContent.trim());
  });
}

async function picture(name) {
  if (process.env.BLACKJACK_SCREENSHOTS) {
    await game.page.screenshot({ path: join(process.env.BLACKJACK_SCREENSHOTS, `phone-${name}.png`) });
  }
}

test('upright: the screen across the width, the hint to turn below it, the keypad plays', async () => {
  await tapThrough(UPRIGHT);
  await picture('upright');
  const { screen, keypad, turn, fullscreen } = await layout();
  assert.ok(near(screen.left, 0) && near(screen.right, 412), `screen ${screen.left}-${screen.right}`);
  assert.ok(near((screen.right - screen.left) * 3 / 4, screen.bottom - screen.top), 'the screen 4:3');
  assert.ok(turn.shown, 'no hint to turn the phone');
  assert.match(turn.text, /^Gira el teléfono/);
  assert.ok(turn.top >= screen.bottom && turn.bottom <= keypad.top, 'the hint in the band between screen and keypad');
  assert.ok(keypad.shown && keypad.top >= screen.bottom && keypad.bottom <= 915, 'the keypad below the screen');
  assert.ok(fullscreen.shown && fullscreen.bottom <= screen.top, 'the full-screen button above the screen');
  assert.deepEqual(await badControls(), []);
  assert.deepEqual(await besideEnter(), ['Borrar']);
});

test('sideways: the screen the whole height, the keypad beside it, no hint; the keypad plays', async () => {
  await game.turn(915, 412);
  await game.advance(100);
  await picture('sideways');
  const { screen, keypad, turn, fullscreen } = await layout();
  assert.ok(near(screen.top, 0) && near(screen.bottom, 412), `screen ${screen.top}-${screen.bottom}`);
  assert.ok(near((screen.right - screen.left) * 3 / 4, 412), 'the screen 4:3');
  assert.ok(!turn.shown, 'the hint shows sideways');
  assert.ok(keypad.shown && keypad.left >= screen.right && keypad.right <= 915, 'the keypad beside the screen');
  const keys = await game.page.$$eval('#keypad button', (bs) => bs.map((b) => b.getBoundingClientRect())
    .map((r) => [r.top, r.bottom]));
  assert.ok(keys.every(([top, bottom]) => top >= 0 && bottom <= 412), `keys at ${JSON.stringify(keys)}`);
  assert.ok(fullscreen.shown && (fullscreen.left >= screen.right || fullscreen.right <= screen.left ||
    fullscreen.bottom <= screen.top), 'the full-screen button covers the screen');
  assert.deepEqual(await badControls(), []);
  assert.deepEqual(await besideEnter(), ['Borrar']);
  await tapThrough(SIDEWAYS);
  assert.deepEqual(game.errors, []);
});

test('the full-screen button asks to keep the phone sideways; a refusal changes nothing', async () => {
  for (const throws of [false, true]) {
    await game.page.evaluate((t) => { window.__lockThrows = t; }, throws);
    await game.tap('#fullscreen');
    await game.advance(200);
    assert.equal(await game.page.evaluate(() => document.fullscreenElement === document.documentElement), true,
      `full screen (lock ${throws ? 'throws' : 'refused'})`);
    await game.page.evaluate(() => document.exitFullscreen());
    await game.advance(200);
  }
  assert.deepEqual(await game.page.evaluate(() => window.__locks), ['landscape', 'landscape']);
  assert.deepEqual(game.errors, []);
  assert.equal((await game.status()).state, 'line', 'the game waits on');
});

test('the end: the last screen and the button to play again, no keypad, no hint', async () => {
  await tapThrough(TO_THE_END.slice(0, -1));
  await game.tap(TO_THE_END.at(-1));
  await game.until(['over']);
  const bad = await game.differences({ ...want.exit, cursor: null }, want.font, want.palette);
  assert.deepEqual(bad.slice(0, 8), [], 'the last screen stays');
  for (const [width, height] of [[915, 412], [412, 915]]) {
    await game.turn(width, height);
    await game.advance(100);
    const { keypad, turn } = await layout();
    assert.ok(!keypad.shown && !turn.shown, `${width}x${height}: keypad ${keypad.shown}, hint ${turn.shown}`);
    assert.equal(await game.page.$eval('#again', (b) => !b.hidden), true);
    assert.deepEqual(await badControls(), [], `${width}x${height}`);
  }
  assert.deepEqual(game.errors, []);
});
