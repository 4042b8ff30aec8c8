// SPDX-License-Identifier: MIT
// The page's own controls on a 16:10 screen, under virtual time: shown in the band beside
// the game's screen, each worked from the keyboard (Enter and Space on a focused button are
// the button's, never the game's); the rules of the table in a dialog that Esc closes; the
// sound switch, remembered, which silences the tones and leaves their timeline as it was.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// The loading key, "1" Enter at the start menu, bet 100, stand: with this second's deck the
// PC wins, with its fanfare.
const KEYS = ['k', '1', 'Enter', '1', 'Enter', '2', 'Enter'];
const SCRIPT = 'k1\\n1\\n2\\n';
const LOUDNESS = 0.12;

let game, want;
before(async () => {
  want = expected(SCRIPT);
  game = await Game.open();
  await game.page.setViewport({ width: 1280, height: 800 });
});
after(() => game?.close());

const notTyped = async (label) => {
  const s = await game.status();
  assert.equal(s.lastKeyAt, null, `${label}: the game took a key`);
  assert.equal(s.waits, 1, label);
};

test('beside the screen, every control shows without the pointer and covers nothing', async () => {
  await game.until(['key'], 1);
  await game.advance(3000);
  const tools = await game.page.$$eval('#tools button', (bs) => bs.map((b) => {
    const r = b.getBoundingClientRect(), s = document.getElementById('screen').getBoundingClientRect();
    return { name: b.getAttribute('aria-label') || b.textContent, opacity: Number(getComputedStyle(b).opacity),
      over: r.left < s.right && r.right > s.left && r.top < s.bottom && r.bottom > s.top };
  }));
  assert.deepEqual(tools.map((t) => t.name), ['Reglas', 'Sonido', 'Pantalla completa']);
  for (const t of tools) assert.ok(!t.over && t.opacity > 0.5, `${t.name}: ${JSON.stringify(t)}`);
});

test('Enter and Space on the focused full-screen button press it, and the game takes neither', async () => {
  // Clicks, and the requests the button makes (whether the browser grants a second one at
  // once is its own affair).
  await game.page.evaluate(() => {
    window.__clicks = 0;
    window.__requests = 0;
    document.getElementById('fullscreen').addEventListener('click', () => window.__clicks++);
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function (...args) {
      window.__requests++;
      return request.apply(this, args);
    };
  });
  for (const [i, k] of [' ', 'Enter'].entries()) {
    await game.tabTo('#fullscreen');
    await game.page.keyboard.press(k);
    await game.advance(200);
    assert.equal(await game.page.evaluate(() => window.__clicks), i + 1, `${JSON.stringify(k)} clicks it`);
    assert.equal(await game.page.evaluate(() => window.__requests), i + 1, `${JSON.stringify(k)}: full screen asked for`);
    if (i === 0) assert.equal(await game.page.evaluate(() => document.fullscreenElement !== null), true, 'full screen');
    await game.page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
    await game.advance(200);
    await notTyped(JSON.stringify(k));
  }
});

test('the rules: a dialog opened from its button, every rule in Spanish, closed by Esc', async () => {
  await game.tabTo('#rules-open');
  await game.page.keyboard.press('Enter');
  await game.advance(100);
  const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
  const dialog = nodes.find((n) => !n.ignored && n.role?.value === 'dialog');
  assert.equal(dialog?.name?.value, 'Reglas de la mesa');
  const text = await game.page.$eval('#rules', (d) => d.open && d.innerText.replace(/\s+/g, ' '));
  for (const rule of [
    /J, Q y K valen 10; el as vale 11 mientras el total no pase de 21, y si no, 1/,
    /Pasar de 21 pierde al momento/,
    /pide también si empata/,
    /recibe 21 en el reparto gana al momento, antes de que juegues, incluso contra tu 21/,
    /Tu 21 no gana al momento/,
    /La PC gana al momento si una de sus cartas le da exactamente cinco cartas con menos de 21/,
    /Con exactamente cinco cartas, menos de 21 y por delante de la PC, ganas, salvo que la PC.*haga exactamente 21 o cinco cartas/,
    /Si te plantas, ganas sólo si la PC se pasa de 21/,
    /Al empezar: 1 jugar, 2 salir/,
    /Apuesta: 1 apuesta 100, 2 apuesta 200, 3 apuesta 500/,
    /En la mano: 1 pide otra carta, 2 te plantas, 3 sale del juego/,
    /Otra vez: 1 juega otra mano; 2, o cualquier otra respuesta, termina el juego/,
  ]) assert.match(text || '', rule);
  await game.page.keyboard.press('1');  // the rules' key, not the game's
  await game.page.keyboard.press('Escape');
  await game.advance(100);
  assert.equal(await game.page.$eval('#rules', (d) => d.open), false, 'Esc closes the rules');
  await notTyped('with the rules open');
  assert.equal(await game.page.evaluate(() => document.activeElement.id), 'monitor', 'the keys go back to the game');
});

test('sound off: the tones run on their timeline unheard; the page remembers it', async () => {
  await game.page.$eval('#sound', (b) => b.click());
  assert.equal(await game.page.$eval('#sound', (b) => b.getAttribute('aria-checked')), 'false');
  for (const [i, k] of KEYS.entries()) {
    await game.until(['key', 'line'], i + 1);
    await game.key(k);
  }
  await game.until(['line'], KEYS.length + 1);
  const played = await game.oscillators();
  assert.equal(played.length, want.tones.length);
  const t0 = played[0].start * 1000 - want.tones[0].start;
  for (const [i, o] of played.entries()) {
    const w = want.tones[i];
    assert.equal(o.hz, w.hz, `tone ${i}`);
    assert.ok(Math.abs(o.start * 1000 - t0 - w.start) < 0.01, `tone ${i} starts at ${o.start * 1000 - t0}, not ${w.start}`);
    assert.ok(Math.abs(o.stop * 1000 - t0 - w.stop) < 0.01, `tone ${i} stops at ${o.stop * 1000 - t0}, not ${w.stop}`);
  }
  assert.deepEqual(await game.gains(), [0], 'silent');
  game.page.reload().catch(() => {});  // completes only as virtual time goes on
  await game.until(['key'], 1);
  assert.equal(await game.page.$eval('#sound', (b) => b.getAttribute('aria-checked')), 'false', 'still off');
  await game.key('k');
  assert.deepEqual(await game.gains(), [0]);
  await game.page.$eval('#sound', (b) => b.click());
  assert.equal(await game.page.$eval('#sound', (b) => b.getAttribute('aria-checked')), 'true');
  assert.deepEqual(await game.gains(), [LOUDNESS].map((g) => Math.fround(g)), 'heard again');
  assert.deepEqual(game.errors, []);
});
