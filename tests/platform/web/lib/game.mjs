// SPDX-License-Identifier: MIT
// Driving the page in headless Chromium: its build and server, the expected screens of the
// headless backend, virtual time, keys and taps, and the canvas decoded cell by cell.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { serve } from './server.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../../../..');
export const WEB_DIR = process.env.BLACKJACK_WEB_DIR || join(ROOT, 'build-web');
export const EXPECTED_SCREENS = process.env.EXPECTED_SCREENS || join(ROOT, 'build/tests/platform/web/expected_screens');
export const CALENDAR_SECOND = 946684800;  // 2000-01-01 00:00:00 UTC

// Without the page or the tool there is nothing to test: say so and leave with ctest's
// "skipped" status.
export function requireBuild() {
  for (const [what, path] of [['the page (make web)', join(WEB_DIR, 'index.html')],
    ['expected_screens (make build)', EXPECTED_SCREENS]]) {
    if (!existsSync(path)) {
      console.log(`skipped: ${what} is missing at ${path}`);
      process.exit(77);
    }
  }
}

// What the headless backend shows for `keys` (expected_screens' escapes).
export function expected(keys, second = CALENDAR_SECOND) {
  return JSON.parse(execFileSync(EXPECTED_SCREENS, [`--calendar=${second}`, keys],
    { maxBuffer: 64 << 20 }).toString());
}

// Set before the page's own scripts: the calendar clock fixed, and every oscillator the page
// makes recorded, on an audio clock that reads performance.now() so that the schedule can be
// checked under virtual time.
function pageHooks(second, audio) {
  if (second !== null) Date.now = () => second * 1000;
  window.__oscillators = [];
  if (audio === 'denied') {
    window.AudioContext = undefined;
    window.webkitAudioContext = undefined;
    return;
  }
  const Real = window.AudioContext;
  window.__gains = [];
  window.AudioContext = class extends Real {
    get currentTime() { return audio === 'real' ? super.currentTime : performance.now() / 1000; }
    createGain() {
      const g = super.createGain();
      window.__gains.push(g);
      return g;
    }
    createOscillator() {
      const o = super.createOscillator();
      const seen = { type: null, hz: null, start: null, stop: null };
      window.__oscillators.push(seen);
      const start = o.start.bind(o);
      const stop = o.stop.bind(o);
      o.start = (t) => { Object.assign(seen, { type: o.type, hz: o.frequency.value, start: t }); start(t); };
      o.stop = (t) => { seen.stop = t; stop(t); };
      return o;
    }
  };
}

// Runs in the page: the underline cursor, an element of its own laid over the cursor's cell
// of the screen, checked and composed into the screen's pixels as the player sees them. It
// shows at a line prompt only, over the cell at `cursor`, as that cell's last two pixel rows
// in its foreground colour, blinking in phase with the screen's first frame (16 frames of
// 70 Hz on, 16 off). Returns what is wrong.
function composeCursor(data, hex, cursor, pal, line) {
  const overlay = document.getElementById('cursor');
  if (!line) return overlay.hidden ? [] : ['the cursor shows outside a line prompt'];
  if (overlay.hidden) return ['no cursor at a line prompt'];
  const screen = document.getElementById('screen').getBoundingClientRect();
  const box = overlay.getBoundingClientRect();
  const sx = screen.width / 720, sy = screen.height / 400;
  // The underline's 9x2 pixels of the 720x400 frame, where the screen shows them.
  const want = [(cursor[0] - 1) * 9, (cursor[1] - 1) * 8 + 6];
  const rect = [screen.left + want[0] * sx, screen.top + want[1] * sy, 9 * sx, 2 * sy];
  if ([box.left, box.top, box.width, box.height].some((v, i) => Math.abs(v - rect[i]) > 1 / 64))  // a layout unit
    return [`the cursor's layer (${[box.left, box.top, box.width, box.height]}) does not lie exactly over ` +
      `the 9x2 pixels from ${want} (${rect})`];
  const [r, g, b, a = 1] = getComputedStyle(overlay).backgroundColor.match(/[\d.]+/g).map(Number);
  const attr = parseInt(hex.substr(((cursor[1] - 1) * 80 + cursor[0] - 1) * 4 + 2, 2), 16);
  const c = (r << 16) | (g << 8) | b;
  if (c !== pal[attr & 15] || a !== 1) return [`the cursor's colour ${c.toString(16)} is not colour ${attr & 15}`];
  const painted = [];
  for (let y = want[1]; y < want[1] + 2; y++) for (let x = want[0]; x < want[0] + 9; x++) painted.push((y * 720 + x) * 4);
  // The cursor blinks by a timer: its state is read against the clock now, and near a phase's
  // edge a timer held up by a busy machine (up to about a frame) is no fault.
  const period = 32 * 1000 / 70, into = (performance.now() - window.blackjack.firstFrameAt) % period;
  const on = Number(getComputedStyle(overlay).opacity) === 1;
  const edge = Math.min(into, Math.abs(into - period / 2), period - into);
  if (edge > 17 && on !== into < period / 2) return [`the cursor is ${on ? 'on' : 'off'} ${into.toFixed(1)} ms into its period`];
  if (on) for (const i of painted) data.set([r, g, b], i);
  return [];
}

// Runs in the page: the cells of the screen that differ from `hex` (two hex bytes per cell,
// character and attribute), each described as "(x,y) expected ... shows ...". The cell at
// `cursor` may show the underline cursor or not, and a blinking cell either phase.
function compareCanvas(hex, cursor, font, palette, line) {
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 720, 400).data;
  const colour = (i) => (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
  const pal = palette.map(([r, g, b]) => (r << 16) | (g << 8) | b);
  const byRows = new Map(font.map((rows, code) => [rows.join(), code]).reverse());
  const bad = composeCursor(data, hex, cursor, pal, line);
  for (let y = 0; y < 50; y++) {
    for (let x = 0; x < 80; x++) {
      const at = (y * 80 + x) * 4;
      const ch = parseInt(hex.substr(at, 2), 16), attr = parseInt(hex.substr(at + 2, 2), 16);
      const fg = pal[attr & 15], bg = pal[(attr >> 4) & 7];
      const shapes = [font[ch]];
      if (attr & 0x80) shapes.push([0, 0, 0, 0, 0, 0, 0, 0]);
      if (cursor && cursor[0] === x + 1 && cursor[1] === y + 1)
        for (const s of [...shapes]) shapes.push([...s.slice(0, 6), 511, 511]);
      const pixels = [];
      for (let r = 0; r < 8; r++)
        for (let d = 0; d < 9; d++) pixels.push(colour(((y * 8 + r) * 720 + x * 9 + d) * 4));
      const matches = (shape, f, b) => pixels.every((p, i) => p === ((shape[i / 9 | 0] >> (8 - i % 9)) & 1 ? f : b));
      if (shapes.some((s) => matches(s, fg, bg))) continue;
      // What the page shows instead, decoded by the font.
      const seen = [...new Set(pixels)];
      let shown = `colours ${seen.map((c) => pal.indexOf(c)).join('/')}`;
      for (const [f, b] of [[seen[0], seen[1]], [seen[1], seen[0]]]) {
        const rows = [0, 1, 2, 3, 4, 5, 6, 7].map((r) =>
          pixels.slice(r * 9, r * 9 + 9).reduce((v, p) => v << 1 | (p === f ? 1 : 0), 0));
        if (byRows.has(rows.join())) {
          shown = `code 0x${byRows.get(rows.join()).toString(16)} fg ${pal.indexOf(f)} bg ${pal.indexOf(b)}`;
          break;
        }
      }
      bad.push(`(${x + 1},${y + 1}) expected code 0x${ch.toString(16)} attr 0x${attr.toString(16)}, shows ${shown}`);
    }
  }
  return bad;
}

export class Game {
  // `touch`: a phone's touch screen, upright (412 by 860, or `touch: [width, height]`).
  // `hooks`: a function run in the page before its scripts, as a string.
  static async open({ second = CALENDAR_SECOND, audio = 'recorded', touch = false, virtualTime = true,
    hooks = null } = {}) {
    const g = new Game();
    g.server = await serve(WEB_DIR);
    g.browser = await launch();
    g.page = await g.browser.newPage();
    g.errors = [];
    g.urls = [];
    g.page.on('pageerror', (e) => g.errors.push(e.message));
    g.page.on('request', (r) => g.urls.push(r.url()));
    if (touch) await g.turn(...(Array.isArray(touch) ? touch : [412, 860]));
    await g.page.evaluateOnNewDocument(pageHooks, second, audio);
    if (hooks) await g.page.evaluateOnNewDocument(hooks);
    g.cdp = await g.page.createCDPSession();
    g.virtual = virtualTime;
    if (virtualTime) {
      await g.cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
      g.page.goto(g.server.url).catch(() => {});  // completes only as virtual time goes on
    } else {
      await g.page.goto(g.server.url);
    }
    return g;
  }

  // A touch screen of `width` by `height`, as a phone held one way or the other.
  async turn(width, height) {
    await this.page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
      isLandscape: width > height });
  }

  async close() {
    await this.browser.close();
    await this.server.close();
  }

  // The page's own account of itself; null while it is still being navigated to.
  async status() {
    try {
      return await this.page.evaluate(() => window.blackjack && { ...window.blackjack });
    } catch (e) {
      if (/context was destroyed|Cannot find context/.test(e.message)) return null;
      throw e;
    }
  }

  // Lets `ms` of virtual time pass.
  async advance(ms) {
    const expired = new Promise((r) => this.cdp.once('Emulation.virtualTimeBudgetExpired', r));
    await this.cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
    await expired;
  }

  // Until the page is in one of `states` having counted at least `waits` key waits.
  async until(states, waits = 0, limitMs = 120000) {
    const started = Date.now();
    for (let spent = 0; spent <= limitMs;) {
      const s = await this.status();
      if (s && states.includes(s.state) && s.waits >= waits) return s;
      if (this.virtual) {
        await this.advance(250);
        spent += 250;
      } else {
        await new Promise((r) => setTimeout(r, 20));
        spent = Date.now() - started;
      }
    }
    throw new Error(`the page never reached ${states} (wait ${waits}): ${JSON.stringify(await this.status())}`);
  }

  // Presses one key as a keyboard does: a character ('ñ' too), 'Enter' or 'Backspace'.
  async key(k) {
    if (k.length === 1 && !/[ -~]/.test(k)) {
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: k, text: k, unmodifiedText: k });
      await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: k });
    } else {
      await this.page.keyboard.press(k);
    }
  }

  // A tap on the element matching `selector` (a keypad key, or the screen itself).
  async tap(selector) {
    const box = await (await this.page.$(selector)).boundingBox();
    await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }

  async differences(screen, font, palette) {
    const line = (await this.status()).state === 'line';
    const args = [screen.cells, screen.cursor, font, palette, line].map((a) => JSON.stringify(a)).join();
    return this.page.evaluate(`${composeCursor}\n(${compareCanvas})(${args})`);
  }

  oscillators() { return this.page.evaluate(() => window.__oscillators); }

  // The volume of every gain node the page made, as it stands now.
  gains() { return this.page.evaluate(() => window.__gains.map((g) => g.gain.value)); }

  // Presses Tab until the element matching `selector` has the focus.
  async tabTo(selector) {
    for (let i = 0; i < 12; i++) {
      if (await this.page.evaluate((s) => document.activeElement === document.querySelector(s), selector)) return;
      await this.page.keyboard.press('Tab');
    }
    throw new Error(`Tab never reaches ${selector}`);
  }
}
