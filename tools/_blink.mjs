#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The browser edition's figures, measured in one run of headless Chromium in real time: the
// page's compressed size (its .br and .gz copies), its first frame and downloads, the CPU
// every thread of the browser takes while the game waits at a prompt (against the cursor's
// blink alone), the durations of the animations of a whole game against the game's own
// delays, and the tones' lengths on the audio clock.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch } from '../tests/platform/web/lib/browser.mjs';
import { expected, Game, WEB_DIR } from '../tests/platform/web/lib/game.mjs';
import { serve } from '../tests/platform/web/lib/server.mjs';

const PAGE_FILES = ['index.html'];  // the script and the module are inside it
const KEYS = ['k', '1', 'Enter', '1', 'Enter', '2', 'Enter', '2', 'Enter', 'x', 'y'];
const SCRIPT = 'k1\\n1\\n2\\n2\\nxy';
// Waiting at the loading screen's "any key" prompt (nothing moves), and at the start menu's
// line prompt, where the underline cursor blinks 4.4 times a second.
const IDLE = { 0: 'a key prompt', 1: 'a line prompt (cursor blinking)' };
const rows = [];
const row = (figure, target, measured, holds) => rows.push({ figure, target, measured, holds });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The browser's processes: `root` and everything under it (zygotes, renderers, the GPU and
// utility processes).
function processTree(root) {
  const children = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const ppid = Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch { /* gone meanwhile */ }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]) || []));
  return tree;
}

// CPU time (ns) of every thread of the browser's processes, by kind of process.
function browserCpuNs(root) {
  const byKind = {};
  for (const pid of processTree(root)) {
    try {
      const kind = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/)?.[1] || 'browser';
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        try {
          byKind[kind] = (byKind[kind] || 0) + Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
        } catch { /* a thread gone meanwhile */ }
      }
    } catch { /* gone meanwhile */ }
  }
  return byKind;
}

// The CPU (ms) of every thread of the browser's processes over the next `ms`, in all and by
// kind of process.
async function browserCpuOver(root, ms) {
  const before = browserCpuNs(root);
  await sleep(ms);
  const after = browserCpuNs(root);
  const byKind = Object.fromEntries(Object.keys(after).map((k) => [k, (after[k] - (before[k] || 0)) / 1e6]));
  const total = Object.values(byKind).reduce((a, b) => a + b, 0);
  const parts = Object.entries(byKind).filter(([, v]) => v >= 0.05).sort((a, b) => b[1] - a[1])
    .map(([k, v]) => `${k} ${v.toFixed(1)}`);
  return { total, text: `${total.toFixed(2)} ms (${parts.join(', ') || 'nothing'})` };
}

// Chromium does housekeeping of its own about 10, 30 and 60 s after it starts (an empty page
// shows it too: some 25, 270 and 45 ms of all its threads), and until some 45 s its thread
// pools go on with the start (the fresh profile, the service worker's store, the collection
// after the load): 8-10 ms of all its threads from 12 s, the page's own share under 2 ms, and
// next to nothing from 47 s. So the waits are measured at rest: from 47 s at the key prompt
// (and from 12 s too, printed, start-up included), from 65 s at the line prompt and for the
// blink alone.
const QUIET_FROM_MS = { 0: 47000, 1: 65000 };
const EARLY_FROM_MS = 12000;

// The cost of the blink alone: the page's own cursor, blinking over a screen drawn once, on
// the page with its module never started, measured as the prompts are below. (Over a screen
// never drawn it costs an eighth less: the compositor then has no screen to redraw under it.)
let blinkAlone;
{
  const browser = await launch();
  const server = await serve(WEB_DIR);
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { WebAssembly.instantiateStreaming = () => new Promise(() => {}); });
  const launched = Date.now();
  await page.goto(server.url);
  await page.evaluate(() => {
    // The geometry the module would give before its first frame (the raster's: 9x8 cells,
    // the cursor on their last two rows).
    window.Module.page.layout({ width: 720, height: 400, cellWidth: 9, cellHeight: 8, cursorRow: 6, cursorRows: 2,
      cursorPeriodMs: 32 * 1000 / 70, keySpecial: -1, keyNone: -2 });
    const screen = document.getElementById('screen').getContext('2d', { alpha: false });
    const frame = screen.createImageData(720, 400);
    for (let i = 0; i < frame.data.length; i += 4) frame.data.set([(i >> 2) % 9 < 8 ? 170 : 0, (i >> 9) & 255, 0, 255], i);
    screen.putImageData(frame, 0, 0);
    window.Module.page.cursor(46, 27, 0xFFFFFF, performance.now());
  });
  // Side by side in this window from 47 s: the page's cursor, and the least a blinking cell
  // can cost, an element of the underline's 9x2 pixels over the same cell, blinking by the
  // same timer; 2.5 s each in turn, in the order ABBAABBA (10 s each), so that both meet
  // Chromium's own housekeeping and any drift alike.
  await page.evaluate(() => {
    const cell = document.getElementById('screen').getBoundingClientRect();
    const sx = cell.width / 720, sy = cell.height / 400;
    const mark = Object.assign(document.createElement('div'), { hidden: true });
    Object.assign(mark.style, { position: 'fixed', left: `${cell.left + 45 * 9 * sx}px`, top: `${cell.top + (26 * 8 + 6) * sy}px`,
      width: `${9 * sx}px`, height: `${2 * sy}px`, background: '#fff', willChange: 'opacity', pointerEvents: 'none' });
    document.body.append(mark);
    const period = 32 * 1000 / 70;
    let timer = null, origin = 0;
    const phase = () => {
      const into = (performance.now() - origin) % period, on = into < period / 2;
      mark.style.opacity = on ? '1' : '0';
      timer = setTimeout(phase, Math.max(1, Math.ceil((on ? period / 2 : period) - into)));
    };
    window.__blinkers = {
      cursor() {
        clearTimeout(timer);
        mark.hidden = true;
        window.Module.page.cursor(46, 27, 0xFFFFFF, performance.now());
      },
      mark() {
        window.Module.page.cursor(0, 0, 0, 0);
        mark.hidden = false;
        origin = performance.now();
        phase();
      },
    };
  });
  await sleep(Math.max(0, launched + QUIET_FROM_MS[0] - Date.now()));
  const pid = browser.process().pid, spent = { cursor: 0, mark: 0 };
  let showing = null;
  for (const which of ['cursor', 'mark', 'mark', 'cursor', 'cursor', 'mark', 'mark', 'cursor']) {
    if (which !== showing) {
      // Showing one and hiding the other is not the blink's cost: the browser settles first.
      await page.evaluate((w) => window.__blinkers[w](), which);
      await sleep(1500);
      showing = which;
    }
    const t = (await browserCpuOver(pid, 2500)); spent[which] += t.total; console.error(which, t.text);
  }
  row('CPU of the page\'s cursor blinking, 10 s from 47 s (the page without its module, every thread)',
    `at most 1.1 times a 9x2 element blinking alike in the same window (${spent.mark.toFixed(1)} ms)`,
    `${spent.cursor.toFixed(1)} ms (ratio ${(spent.cursor / spent.mark).toFixed(3)})`, spent.cursor <= spent.mark * 1.1);
  await page.evaluate(() => window.__blinkers.cursor());
  await sleep(Math.max(0, launched + QUIET_FROM_MS[1] - Date.now()));
  blinkAlone = await browserCpuOver(pid, 10000);
  row('CPU of the cursor\'s blink alone for 10 s (the page without its module)', 'printed', blinkAlone.text, true);
  await browser.close();
  await server.close();
}


console.log(rows);
