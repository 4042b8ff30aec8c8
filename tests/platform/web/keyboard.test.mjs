// SPDX-License-Identifier: MIT
// A whole game on the page played with the keyboard under virtual time: at every key read the
// canvas shows, cell by cell, what the headless backend shows for the same keys and second;
// the tones are the game's; the end leaves the last screen and a play-again button, and the
// game played again starts afresh.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// Loading key, a Spanish letter typed and taken back at the start menu, bet 100, stand, no
// more games, the final score key, the credits key. With the deck at this second the PC wins.
const KEYS = ['k', 'ñ', 'Backspace', '1', 'Enter', '1', 'Enter', '2', 'Enter', '2', 'Enter', 'x', 'y'];
const SCRIPT = 'k\\xa4\\b1\\n1\\n2\\n2\\nxy';

let game, want;
before(async () => {
  want = expected(SCRIPT);
  game = await Game.open();
});
after(() => game?.close());

test('the whole game, prompt by prompt, as the headless backend shows it', async () => {
  assert.equal(want.waits.length, KEYS.length);
  for (const [i, k] of KEYS.entries()) {
    await game.until(['key', 'line'], i + 1);
    const bad = await game.differences(want.waits[i], want.font, want.palette);
    assert.deepEqual(bad.slice(0, 8), [], `before key ${i} (${k}): ${bad.length} cells differ`);
    await game.key(k);
  }
  const end = await game.until(['over']);
  assert.equal(end.waits, KEYS.length);
  const bad = await game.differences({ ...want.exit, cursor: null }, want.font, want.palette);
  assert.deepEqual(bad.slice(0, 8), [], 'the last screen stays');
  assert.equal(await game.page.$eval('#again', (b) => !b.hidden && document.activeElement === b), true,
    'the play-again button shows, focused');
  assert.equal(await game.page.$eval('#keypad', (k) => k.hidden), true, 'no keypad with a keyboard');
});

test('tones: square waves at the game\'s frequencies, started and stopped on its timeline', async () => {
  const played = await game.oscillators();
  assert.equal(played.length, want.tones.length);
  const t0 = played[0].start * 1000 - want.tones[0].start;
  for (const [i, o] of played.entries()) {
    const w = want.tones[i];
    assert.equal(o.type, 'square', `tone ${i}`);
    assert.equal(o.hz, w.hz, `tone ${i}`);
    assert.ok(Math.abs(o.start * 1000 - t0 - w.start) < 0.01, `tone ${i} starts at ${o.start * 1000 - t0}, not ${w.start}`);
    assert.ok(Math.abs(o.stop * 1000 - t0 - w.stop) < 0.01, `tone ${i} stops at ${o.stop * 1000 - t0}, not ${w.stop}`);
  }
});

test('played again, the game starts afresh', async () => {
  const before = (await game.status()).waits;
  await game.page.keyboard.press('Enter');  // on the focused play-again button
  const again = expected('k1\\n1\\n');
  for (const [i, k] of ['k', '1', 'Enter', '1'].entries()) {
    await game.until(['key', 'line'], before + i + 1);
    const bad = await game.differences(again.waits[i], again.font, again.palette);
    assert.deepEqual(bad.slice(0, 8), [], `second game, before key ${i} (${k})`);
    await game.key(k);
  }
});

test('the full-screen button covers no cell of the screen unless the pointer just moved', async () => {
  const shown = () => game.page.$eval('#fullscreen', (b) => {
    const r = b.getBoundingClientRect(), s = document.getElementById('screen').getBoundingClientRect();
    const over = r.left < s.right && r.right > s.left && r.top < s.bottom && r.bottom > s.top;
    return { over, opacity: Number(getComputedStyle(b).opacity) };
  });
  // The opacity each state fades to (a fade's frames do not run under virtual time).
  await game.page.addStyleTag({ content: '#fullscreen { transition: none !important; }' });
  await game.advance(500);
  const still = await shown();
  assert.equal(still.over, true, 'a 4:3 window leaves no room beside the screen');
  assert.equal(still.opacity, 0, 'hidden while the pointer rests');
  await game.page.mouse.move(500, 300);
  await game.advance(500);
  assert.ok((await shown()).opacity > 0.5, 'shown once the pointer moves');
  await game.advance(2000);
  assert.equal((await shown()).opacity, 0, 'gone again after two seconds');
});

test('the page brings its script and its module inside itself; only the rest comes after the first frame', async () => {
  const { loads, firstFrameAt } = await game.page.evaluate(() => ({
    loads: performance.getEntriesByType('resource').filter((e) => /\.(js|wasm)$/.test(new URL(e.name).pathname))
      .map((e) => ({ path: new URL(e.name).pathname, at: e.startTime })),
    firstFrameAt: window.blackjack.pageFirstFrameAt }));
  assert.deepEqual(loads.map((l) => l.path), ['/rest.js']);
  assert.ok(loads[0].at >= firstFrameAt, `rest.js asked for at ${loads[0].at} ms, before the first frame (${firstFrameAt} ms)`);
});

test('nothing went wrong on the page, and nothing came from anywhere but the local server', () => {
  assert.deepEqual(game.errors, []);
  const foreign = game.urls.filter((u) => !u.startsWith(game.server.url) && !u.startsWith('data:'));
  assert.deepEqual(foreign, []);
  // The page and its rest, and what makes it installable and keeps it offline; nothing else.
  const asked = new Set(game.server.requests);
  assert.ok(asked.has('/'), '/ never asked for');
  const page = ['/', '/index.html', '/rest.js', '/manifest.webmanifest', '/sw.js',
    '/icon-192.png', '/icon-512.png', '/icon-maskable-512.png'];
  assert.deepEqual([...asked].filter((path) => !page.includes(path)), []);
  // Chromium takes brotli: the game came as the compressed copy beside the page.
  assert.ok(game.server.sent.some((s) => s.path === '/' && s.encoding === 'br'), 'the page not sent compressed');
});

test('without the rest of the page (no keys there), the page loads once more and then says so', async () => {
  const g = await Game.open({ virtualTime: false, hooks: `(() => {
    const append = Element.prototype.append;
    Element.prototype.append = function (...nodes) {
      for (const n of nodes) if (n.tagName === 'SCRIPT' && /\\/rest\\.js\\?\\w+$/.test(n.src)) n.src = 'gone/rest.js';
      return append.apply(this, nodes);
    };
  })()` });
  try {
    await g.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    const text = await g.page.$eval('#notice', (n) => n.textContent);
    assert.match(text, /^No se pudo cargar el juego: rest\.js no llegó\. Vuelve a cargar la página/);
    const asked = g.server.requests.filter((path) => path === '/gone/rest.js').length;
    assert.equal(asked, 2, 'loaded once more by itself, once');
  } finally {
    await g.close();
  }
});

test('while the module loads, the page shows that the game is loading, in the text mode\'s colours', async () => {
  const g = await Game.open({ virtualTime: false,
    hooks: '(() => { WebAssembly.instantiateStreaming = () => new Promise(() => {}); })()' });
  try {
    const look = await g.page.$eval('#loading', (l) => {
      const box = l.getBoundingClientRect(), screen = document.getElementById('screen').getBoundingClientRect();
      const text = l.querySelector('span');
      return { shown: !l.hidden && box.width === screen.width && box.height === screen.height,
        text: l.textContent, colour: getComputedStyle(text).color, background: getComputedStyle(text).backgroundColor };
    });
    assert.deepEqual(look, { shown: true, text: 'Cargando...', colour: 'rgb(255, 85, 85)', background: 'rgb(0, 0, 170)' });
    assert.equal((await g.status()).state, 'loading');
  } finally {
    await g.close();
  }
  assert.equal(await game.page.$eval('#loading', (l) => l.hidden), true, 'the game\'s frames took its place');
});
