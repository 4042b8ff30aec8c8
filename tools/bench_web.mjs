#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The browser edition's figures, measured in one run of headless Chromium in real time: the
// page's compressed size (its .br and .gz copies), its first frame, the CPU it takes while
// waiting at a prompt, the durations of the animations of a whole game against the game's own
// delays, and the tones' lengths on the audio clock.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { expected, Game, WEB_DIR } from '../tests/platform/web/lib/game.mjs';

const PAGE_FILES = ['index.html', 'blackjack.js', 'blackjack.wasm'];
const KEYS = ['k', '1', 'Enter', '1', 'Enter', '2', 'Enter', '2', 'Enter', 'x', 'y'];
const SCRIPT = 'k1\\n1\\n2\\n2\\nxy';
// Waiting at the loading screen's "any key" prompt (nothing moves), and at the start menu's
// line prompt, where the underline cursor blinks 4.4 times a second.
const IDLE = { 0: 'a key prompt', 1: 'a line prompt (cursor blinking)' };
const rows = [];
const row = (figure, target, measured, holds) => rows.push({ figure, target, measured, holds });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// CPU time (ns) of the browser's renderer processes, the page's own.
function rendererCpuNs(browserPid) {
  let total = 0;
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes('--type=renderer')) continue;
      const ppid = Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      let p = ppid, ours = p === browserPid;
      for (let i = 0; i < 4 && !ours && p > 1; i++) {
        p = Number(readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
        ours = p === browserPid;
      }
      if (ours) total += Number(readFileSync(`/proc/${pid}/schedstat`, 'utf8').split(' ')[0]);
    } catch { /* gone meanwhile */ }
  }
  return total;
}

// 1. Transfer size: the compressed copies make web writes beside each file, which the local
// server (as a host set up for them) sends to a browser that takes them.
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const copy = (f, suffix) => statSync(join(WEB_DIR, f + suffix)).size;
for (const [suffix, name] of [['.br', 'brotli'], ['.gz', 'gzip -9 -n']]) {
  const total = PAGE_FILES.reduce((sum, f) => sum + copy(f, suffix), 0);
  const sizes = PAGE_FILES.map((f) => `${f} ${kb(copy(f, suffix))} (${kb(statSync(join(WEB_DIR, f)).size)} raw)`);
  row(`transfer size, ${name} copies`, 'under 100 KB', `${kb(total)}: ${sizes.join(', ')}`, total < 100 * 1024);
}

// 2. First frame of the loading screen after navigation start, on fresh pages.
const firsts = [];
for (let i = 0; i < 5; i++) {
  const g = await Game.open({ virtualTime: false });
  await g.until(['running', 'key'], 0, 10000);
  for (let t = 0; t < 100 && !(await g.status()).firstFrameAt; t++) await sleep(10);
  firsts.push((await g.status()).firstFrameAt);
  await g.close();
}
firsts.sort((a, b) => a - b);
row('first frame after navigation start', 'under 100 ms',
  `median ${firsts[2].toFixed(1)} ms, slowest ${firsts[4].toFixed(1)} ms (5 fresh profiles)`, firsts[4] < 100);

// 3 and 4. A whole game in real time, with 10 s of waiting at the start menu.
const want = expected(SCRIPT);
const g = await Game.open({ virtualTime: false, audio: 'real' });
const launchedAt = Date.now();
const browserPid = g.browser.process().pid;
// Chromium does housekeeping of its own about 10, 30 and 60 s after it starts (an empty
// page shows it too: some 10, 120 and 15 ms of its renderers), so each wait is measured
// between two of those: from 12 s after the start at the key prompt, and from 35 s at the
// line prompt (the game reaches it some 27 s after the start).
const QUIET_FROM_MS = { 0: 12000, 1: 35000 };
const segments = [];
for (const [i, k] of KEYS.entries()) {
  const s = await g.until(['key', 'line'], i + 1, 120000);
  // From the first frame the key brought (the animation's first) to the wait after the
  // animation's last pause.
  segments.push({ i, real: s.since - (i === 0 ? s.firstFrameAt : s.frameAfterKey), nominal: want.waits[i].delayed });
  if (IDLE[i]) {
    await sleep(Math.max(1000, launchedAt + QUIET_FROM_MS[i] - Date.now()));  // and past the audio context's suspension
    const before = rendererCpuNs(browserPid);
    await sleep(10000);
    const spent = (rendererCpuNs(browserPid) - before) / 1e6;
    row(`CPU waiting 10 s at ${IDLE[i]} (renderer processes)`, 'under 10 ms', `${spent.toFixed(2)} ms`, spent < 10);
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
