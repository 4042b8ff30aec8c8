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

// The first response holds the script and the module; the rest, with the reader's module,
// comes after the first frame.
const FIRST_FRAME_FILE = 'index.html';
const PAGE_FILES = [FIRST_FRAME_FILE, 'rest.js'];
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
  return { total, byKind, text: `${total.toFixed(2)} ms (${parts.join(', ') || 'nothing'})` };
}

// 1. Transfer size of what the page needs to play its first frame (index.html, the script and
// the module inside it), and of all it fetches: the compressed copies make web writes beside
// each file, which the local server (as a host set up for them) sends to a browser that
// takes them. The goal is gzip -9 -n's.
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const copy = (f, suffix) => statSync(join(WEB_DIR, f + suffix)).size;
const sizes = (files, suffix) => files.map((f) => `${f} ${copy(f, suffix)} B (${statSync(join(WEB_DIR, f)).size} raw)`).join(', ');
{
  const first = copy(FIRST_FRAME_FILE, '.gz');
  row('what the page needs to play its first frame, gzip -9 -n', 'at most 20,000 B',
    `${first.toLocaleString('en')} B (brotli ${copy(FIRST_FRAME_FILE, '.br').toLocaleString('en')} B)`, first <= 20000);
}
for (const [suffix, name] of [['.br', 'brotli'], ['.gz', 'gzip -9 -n']]) {
  const total = PAGE_FILES.reduce((sum, f) => sum + copy(f, suffix), 0);
  row(`all the page fetches to play, ${name} copies`, 'at most 40 KB', `${kb(total)}: ${sizes(PAGE_FILES, suffix)}`,
    total <= 40 * 1024);
}

// 2. First frame of the loading screen after navigation start, on fresh pages: on the local
// link, and through the browser's own throttling at 400 kbit/s each way and 400 ms of
// latency, with the first contentful paint (the loading look, the only text the page shows
// before the module) and the time from it to the first frame.
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
async function firstFrames(runs, slow) {
  const seen = [];
  for (let i = 0; i < runs; i++) {
    const server = await serve(WEB_DIR);
    const browser = await launch();
    const page = await browser.newPage();
    if (slow) {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 });
    }
    await page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: 30000 });
    await page.waitForFunction(() => window.blackjack && window.blackjack.firstFrameAt !== null, { timeout: 30000 });
    seen.push(await page.evaluate(() => ({ frame: window.blackjack.firstFrameAt,
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN })));
    await browser.close();
    await server.close();
  }
  return seen;
}
const local = (await firstFrames(5, false)).map((f) => f.frame).sort((a, b) => a - b);
row('first frame after navigation start', 'under 100 ms',
  `median ${local[2].toFixed(1)} ms, slowest ${local[4].toFixed(1)} ms (5 fresh profiles)`, local[4] < 100);
const slow = await firstFrames(3, true);
const slowest = Math.max(...slow.map((f) => f.frame));
row('first frame at 400 kbit/s and 400 ms latency, after the request', 'at most 1,000 ms',
  `median ${median(slow.map((f) => f.frame)).toFixed(0)} ms, slowest ${slowest.toFixed(0)} ms; the loading look painted at ` +
  `${median(slow.map((f) => f.paint)).toFixed(0)} ms, ${median(slow.map((f) => f.frame - f.paint)).toFixed(0)} ms before ` +
  'the first frame (medians of 3 fresh profiles)',
  slowest <= 1000 && slow.every((f) => f.paint < f.frame));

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
  // The cursor's blink comes with the rest of the page, which the page fetches at the game's
  // first frame: here it is fetched by hand.
  await page.addScriptTag({ url: 'rest.js' });
  await page.waitForFunction(() => window.blackjack.rest);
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
  // The blink's cost is the renderer's and the GPU process's: the browser's and the utility
  // processes' housekeeping (at 60 s) falls on whichever slice it meets, and is printed apart.
  const pid = browser.process().pid, spent = { cursor: 0, mark: 0 }, others = { cursor: 0, mark: 0 };
  let showing = null;
  for (const which of ['cursor', 'mark', 'mark', 'cursor', 'cursor', 'mark', 'mark', 'cursor']) {
    if (which !== showing) {
      // Showing one and hiding the other is not the blink's cost: the browser settles first.
      await page.evaluate((w) => window.__blinkers[w](), which);
      await sleep(1500);
      showing = which;
    }
    const { total, byKind } = await browserCpuOver(pid, 2500);
    const blink = (byKind.renderer || 0) + (byKind['gpu-process'] || 0);
    spent[which] += blink;
    others[which] += total - blink;
  }
  row('CPU of the page\'s cursor blinking, 10 s from 47 s (the page without its module; renderer and GPU process)',
    `at most 1.1 times a 9x2 element blinking alike in the same window (${spent.mark.toFixed(1)} ms)`,
    `${spent.cursor.toFixed(1)} ms (ratio ${(spent.cursor / spent.mark).toFixed(3)}); the browser's other processes ` +
    `meanwhile ${others.cursor.toFixed(1)} and ${others.mark.toFixed(1)} ms`, spent.cursor <= spent.mark * 1.1);
  await page.evaluate(() => window.__blinkers.cursor());
  await sleep(Math.max(0, launched + QUIET_FROM_MS[1] - Date.now()));
  blinkAlone = await browserCpuOver(pid, 10000);
  row('CPU of the cursor\'s blink alone for 10 s (the page without its module)', 'printed', blinkAlone.text, true);
  await browser.close();
  await server.close();
}

// 3 and 4. A whole game in real time, with 10 s of waiting at the start menu.
const want = expected(SCRIPT);
const g = await Game.open({ virtualTime: false, audio: 'real' });
const launchedAt = Date.now();
const browserPid = g.browser.process().pid;
const segments = [];
for (const [i, k] of KEYS.entries()) {
  const s = await g.until(['key', 'line'], i + 1, 120000);
  // From the first frame the key brought (the animation's first) to the wait after the
  // animation's last pause.
  segments.push({ i, real: s.since - (i === 0 ? s.firstFrameAt : s.frameAfterKey), nominal: want.waits[i].delayed });
  if (IDLE[i]) {
    if (i === 0) {
      await sleep(Math.max(1000, launchedAt + EARLY_FROM_MS - Date.now()));  // and past the audio context's suspension
      const early = await browserCpuOver(browserPid, 10000);
      row(`CPU waiting 10 s at ${IDLE[i]}, from 12 s after the browser's start (every thread)`, 'printed', early.text, true);
    }
    await sleep(Math.max(1000, launchedAt + QUIET_FROM_MS[i] - Date.now()));
    const spent = await browserCpuOver(browserPid, 10000);
    if (i === 0) {
      row(`CPU waiting 10 s at ${IDLE[i]}, from 47 s (every thread of the browser)`, 'under 10 ms', spent.text, spent.total < 10);
    } else {
      // The blink's repaints are the whole cost: a quarter more allows for a busy machine.
      row(`CPU waiting 10 s at ${IDLE[i]}, from 65 s (every thread of the browser)`,
        `no more than the blink alone (${blinkAlone.total.toFixed(0)} ms), within 25%`, spent.text,
        spent.total <= blinkAlone.total * 1.25);
    }
  }
  await g.key(k);
}
const end = await g.until(['over'], 0, 120000);
segments.push({ i: 'exit', real: end.since - end.frameAfterKey, nominal: want.exit.delayed });
const NAMES = { 0: 'loading bar', 1: 'title flashes', 3: 'table banner', 7: 'PC\'s cards and win banner', 10: 'falling credits', exit: 'farewell' };
for (const s of segments) {
  if (s.nominal < 400) continue;
  const ratio = s.real / s.nominal;
  row(`${NAMES[s.i] || `before read ${s.i}`} duration`, `${(s.nominal / 1000).toFixed(2)} s, ratio in [0.998, 1.005]`,
    `${(s.real / 1000).toFixed(4)} s (ratio ${ratio.toFixed(4)})`, ratio >= 0.998 && ratio <= 1.005);
}
const tones = await g.oscillators();
const lengths = tones.map((o) => (o.stop - o.start) * 1000);
row('tones on the audio clock', `${want.tones.length} tones of 100 ms`,
  `${tones.length} tones, ${Math.min(...lengths).toFixed(3)}-${Math.max(...lengths).toFixed(3)} ms`,
  tones.length === want.tones.length && lengths.every((l) => Math.abs(l - 100) < 0.01));
await g.close();

console.log('\n| figure (browser edition) | target | measured | holds |\n|---|---|---|---|');
for (const r of rows) console.log(`| ${r.figure} | ${r.target} | ${r.measured} | ${r.holds ? 'yes' : 'NO'} |`);
process.exitCode = rows.every((r) => r.holds) ? 0 : 1;
