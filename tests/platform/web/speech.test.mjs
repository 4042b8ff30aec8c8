// SPDX-License-Identifier: MIT
// The page read aloud, under virtual time: Spanish names for the page and every control as
// Chromium's accessibility tree gives them, the switch first in the tab order and off until
// turned on, then over a whole game a polite live region that gets every line the headless
// game says, once, in order, each before the prompt that waits for its answer; the choice is
// remembered.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// As in the keyboard test: with this second's deck the PC goes over 21 and the player wins.
const KEYS = ['k', 'ñ', 'Backspace', '1', 'Enter', '1', 'Enter', '2', 'Enter', '2', 'Enter', 'x', 'y'];
const SCRIPT = 'k\\xa4\\b1\\n1\\n2\\n2\\nxy';

let game, want;
before(async () => {
  want = expected(SCRIPT);
  game = await Game.open();
});
after(() => game?.close());

// Every node of the accessibility tree that is not ignored, as {role, name}, and the log.
async function accessible() {
  const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
  const shown = nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value, name: n.name?.value ?? '', id: n.nodeId, children: n.childIds ?? [],
    live: n.properties?.find((p) => p.name === 'live')?.value.value,
  }));
  return shown;
}

// What the live region holds, line by line, and everything ever added to it.
const region = () => game.page.evaluate(() => ({
  lines: [...document.getElementById('said').children].map((p) => p.textContent),
  heard: window.__heard,
}));

test('the page is in Spanish, and every control has a Spanish name', async () => {
  await game.until(['key'], 1);
  assert.equal(await game.page.evaluate(() => document.documentElement.lang), 'es');
  // The keypad and the play-again button show only at times: shown here to be named.
  await game.page.evaluate(() => {
    for (const e of document.querySelectorAll('#keypad, #again')) e.hidden = false;
  });
  const nodes = await accessible();
  const named = (role) => nodes.filter((n) => n.role === role).map((n) => n.name);
  assert.deepEqual(named('button').sort(), ['Borrar: quita la última tecla', 'Enter: confirma la respuesta',
    'Jugar otra vez', 'Pantalla completa', 'Reglas', 'Tecla 1', 'Tecla 2', 'Tecla 3']);
  assert.deepEqual(named('switch'), ['Leer el juego en voz alta (lector de pantalla)', 'Sonido']);
  assert.deepEqual(named('application'), ['BLACK JACK: escribe cada respuesta y pulsa Enter (con el lector, ? repite la mesa)']);
  assert.deepEqual(named('image'), ['Pantalla del juego']);
  assert.deepEqual(named('group'), ['Teclado del juego']);
  const log = nodes.filter((n) => n.role === 'log');
  assert.equal(log.length, 1);
  assert.equal(log[0].name, 'Lo que dice el juego');
  assert.equal(log[0].live, 'polite');
  await game.page.evaluate(() => {
    for (const e of document.querySelectorAll('#keypad, #again')) e.hidden = true;
  });
});

test('the switch comes first in the tab order, off until turned, and Space turns it', async () => {
  await game.page.evaluate(() => {
    window.__heard = [];
    new MutationObserver((changes) => {
      for (const c of changes) for (const n of c.addedNodes) window.__heard.push(n.textContent);
    }).observe(document.getElementById('said'), { childList: true });
  });
  assert.deepEqual((await region()).lines, [], 'nothing is read before the switch is turned');
  await game.page.keyboard.press('Tab');
  assert.equal(await game.page.evaluate(() => document.activeElement.id), 'speech');
  await game.page.keyboard.press(' ');
  await game.advance(500);
  assert.equal(await game.page.$eval('#speech', (s) => s.checked), true);
  const s = await game.status();
  assert.equal(s.state, 'key', 'Space turned the switch: the game did not take it as its key');
  assert.equal(s.waits, 1);
  // Turned on at a prompt, the region reads what led to it.
  assert.deepEqual((await region()).heard, want.lines.slice(0, want.waits[0].heard));
});

test('over a whole game every line is read once, in order, before its prompt', async () => {
  // The keys go to the game with the focus still on the switch.
  for (const [i, k] of KEYS.entries()) {
    await game.until(['key', 'line'], i + 1);
    assert.deepEqual((await region()).heard, want.lines.slice(0, want.waits[i].heard),
      `before key ${i} (${k})`);
    await game.key(k);
  }
  await game.until(['over']);
  const { lines, heard } = await region();
  assert.deepEqual(heard, want.lines, 'each line once, in the order the game says it');
  assert.ok(lines.length <= 40, `the region keeps ${lines.length} lines`);
  assert.deepEqual(lines, want.lines.slice(-lines.length), 'the newest last');
  assert.ok(want.lines.includes('Tu carta: Q de picas') && want.lines.includes('TU GANAS!!!'));
  // The accessibility tree carries the region's lines, the newest last, their runs of blanks
  // read as one as everywhere on a page.
  const nodes = await accessible();
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const text = (n) => (n.role === 'StaticText' ? n.name
    : n.children.map((c) => byId.get(c)).filter(Boolean).map(text).join(''));
  const log = nodes.find((n) => n.role === 'log');
  assert.deepEqual(log.children.map((c) => text(byId.get(c))), lines.map((l) => l.replace(/ +/g, ' ')));
});

test('the page remembers the switch, and turned off it reads nothing more', async () => {
  game.page.reload().catch(() => {});  // completes only as virtual time goes on
  await game.until(['key'], 1);
  assert.equal(await game.page.$eval('#speech', (s) => s.checked), true, 'still on after a reload');
  assert.deepEqual((await region()).lines, want.lines.slice(0, want.waits[0].heard));
  await game.page.$eval('#speech', (s) => s.click());
  assert.equal(await game.page.$eval('#speech', (s) => s.checked), false);
  await game.key('?');  // with the switch off, the game's own key as before
  await game.until(['line'], 2);
  assert.deepEqual((await region()).lines, want.lines.slice(0, want.waits[0].heard),
    'nothing added once off');
  assert.deepEqual(game.errors, []);
});
