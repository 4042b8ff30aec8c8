// SPDX-License-Identifier: MIT
// The page's reader as a player uses it, under virtual time: the switch turned on at the
// first prompt, a whole game played with the keyboard, the table asked again with "?" and with
// the "Repetir la mesa" button (focused and pressed with Enter) at the prompts. Every line
// reaches the live region once and in order, and the region hears exactly what the line
// edition prints for the same answers at the same second, recaps included; "?" never reaches
// the game.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { expected, Game, requireBuild } from './lib/game.mjs';

requireBuild();

// The line edition of the native build, with the calendar clock frozen at the page's second.
const BINARY = process.env.BLACKJACK_BINARY;
const FAKETIME = ['/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1',
  '/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1'].find((p) => existsSync(p));

// What the player does, prompt by prompt: a key, a key and Enter, or a request for the table
// ('?' typed, or the button). Bet 500, stand: the PC goes over 21; no more games.
// '?run': "?" pressed while the game runs, right after the key before: said at the next read.
const PLAY = [['k'], ['?run', '?', '1', 'Enter'], ['3', 'Enter'], ['?', 'button', '2', 'Enter'],
  ['button', '2', 'Enter'], ['?', 'x'], ['?', 'y']];
// The same answers as the line edition's lines: each request a line "?" of its own.
const TYPED = PLAY.flatMap((keys) => {
  const lines = [];
  let line = '';
  for (const k of keys) {
    if (k === '?' || k === '?run' || k === 'button') lines.push('?');
    else if (k === 'Enter') { lines.push(line); line = ''; } else line += k;
  }
  if (line) lines.push(line);
  return lines;
}).join('\n') + '\n';
// The headless game for the same keys: the lines the game says itself, recaps aside.
const SCRIPT = 'k1\\n3\\n2\\n2\\nxy';

// The line edition's whole output for TYPED (its Ctrl-C, a key the page has not, left out).
function lineEdition() {
  return new Promise((resolve, reject) => {
    const env = { ...process.env, LANG: 'C.UTF-8', SDL_AUDIODRIVER: 'dummy',
      FAKETIME: '2000-01-01 00:00:00', DONT_FAKE_MONOTONIC: '1', LD_PRELOAD: FAKETIME };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const p = spawn(BINARY, ['--screen-reader'], { env, stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '', err = '';
    p.stdout.on('data', (d) => { out += d; });
    p.stderr.on('data', (d) => { err += d; });
    p.on('error', reject);
    p.on('close', (status) => {
      if (status !== 0 || err) reject(new Error(`the line edition ended ${status}: ${err}`));
      else resolve(out.split('\n').slice(0, -1).map((l) => l.replace(' Ctrl-C termina el juego.', '')));
    });
    p.stdin.end(TYPED);
  });
}

let game, want, line;
before(async () => {
  want = expected(SCRIPT);
  // The line edition plays its minute of animations while the page plays under virtual time.
  line = BINARY && FAKETIME ? lineEdition() : null;
  line?.catch(() => {});
  game = await Game.open();
});
after(() => game?.close());

const heard = () => game.page.evaluate(() => window.__heard);

test('over a whole game, every line once and in order, the table again on "?" and the button', async () => {
  await game.until(['key'], 1);
  await game.page.evaluate(() => {
    window.__heard = [];
    new MutationObserver((changes) => {
      for (const c of changes) for (const n of c.addedNodes) window.__heard.push(n.textContent);
    }).observe(document.getElementById('said'), { childList: true });
  });
  assert.equal(await game.page.$eval('#recap', (b) => b.hidden), true, 'no button while the switch is off');
  await game.page.$eval('#speech', (s) => s.click());
  assert.equal(await game.page.$eval('#recap', (b) => b.hidden), false, 'the button comes with the switch');

  const recaps = [];  // what each request added to the region
  const early = [];  // what came after a request made while the game ran, and the next request
  let waits = 1;  // the page counts a wait for every key it takes, a line's keys too
  for (const [i, keys] of PLAY.entries()) {
    for (const k of keys) {
      if (k === '?run') {
        const before = (await heard()).length;
        assert.equal((await game.status()).state, 'running', `prompt ${i}: the game runs`);
        await game.key('?');
        await game.until(['key', 'line'], waits);
        await game.advance(50);
        early.push([(await heard()).slice(before), recaps.length]);
        continue;
      }
      await game.until(['key', 'line'], waits);
      if (k !== '?' && k !== 'button') {
        await game.key(k);
        waits++;
        continue;
      }
      const before = (await heard()).length;
      if (k === '?') {
        await game.key('?');
      } else {
        await game.page.$eval('#recap', (b) => b.focus());
        await game.page.keyboard.press('Enter');
      }
      await game.advance(50);
      const s = await game.status();
      assert.ok(['key', 'line'].includes(s.state) && s.waits === waits, `prompt ${i}: the game took the request as a key`);
      recaps.push((await heard()).slice(before));
    }
  }
  await game.until(['over']);
  // Asked while the game ran: the same table at the next read, after the read's own lines.
  for (const [got, next] of early) {
    const r = recaps[next];
    assert.deepEqual(got.slice(-r.length), r, 'the request made while the game ran was said at the next read');
    recaps.push(r);
  }

  // Without the recaps, exactly the game's own lines, once each, in order.
  const all = await heard();
  const own = [...all];
  for (const r of recaps) {
    const at = own.findIndex((_, j) => r.every((l, k) => own[j + k] === l));
    assert.ok(at >= 0 && r.length > 0, `the recap ${JSON.stringify(r)} was heard`);
    own.splice(at, r.length);
  }
  assert.deepEqual(own, want.lines, 'each of the game\'s lines once, in order');
  // The table at the hand menu, asked both ways: the same, the stake among it, the question last.
  assert.deepEqual(recaps[1], recaps[2], '"?" and the button say the same');
  assert.ok(recaps[1].includes('CUÁNTO DESEAS APOSTAR: 500'), recaps[1].join(' | '));
  assert.deepEqual(recaps[1].slice(-4), ['1: PEDIR OTRA', '2: ASÍ ME QUEDO', '3: SALIR', 'ELIGE UNA OPCIÓN:']);
  assert.deepEqual(recaps[4], ['TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500', 'Pulsa Enter para seguir.']);
  assert.deepEqual(game.errors, []);

  if (!line) return;  // no native build or no faketime here: the comparison waits for one
  assert.deepEqual(all, await line, 'the page hears what the line edition prints');
});
