// SPDX-License-Identifier: MIT
// The picture at any device pixel ratio, on a phone held sideways (915 by 412, the table
// screen): the screen's box has its edges on whole device pixels, every device pixel inside
// it shows a pixel of the frame from about its place (no blend, no row or column from
// elsewhere), and the device pixels just around it are the page's black. In real time: a
// screenshot needs the compositor's frames.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Game, requireBuild } from './lib/game.mjs';

requireBuild();

const RATIOS = [1, 1.5, 2, 2.625, 3];

let game;
before(async () => {
  game = await Game.open({ virtualTime: false, touch: [915, 412], audio: 'denied' });
});
after(() => game?.close());

// Runs in the page: what is wrong with the screenshot `png` (base64) of the page.
async function strayPixels(png) {
  const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
  const shot = new OffscreenCanvas(image.width, image.height).getContext('2d');
  shot.drawImage(image, 0, 0);
  const d = shot.getImageData(0, 0, image.width, image.height).data;
  const screen = document.getElementById('screen');
  const src = screen.getContext('2d').getImageData(0, 0, 720, 400).data;
  const k = devicePixelRatio, box = screen.getBoundingClientRect();
  const edges = [box.left, box.top, box.right, box.bottom].map((e) => e * k);
  if (edges.some((e) => Math.abs(e - Math.round(e)) > 0.01)) return [`edges at ${edges} device pixels`];
  const [left, top, right, bottom] = edges.map(Math.round);
  const at = (x, y) => { const i = (y * image.width + x) * 4; return (d[i] << 16) | (d[i + 1] << 8) | d[i + 2]; };
  const frame = (u, v) => {
    const i = (Math.min(399, Math.max(0, v)) * 720 + Math.min(719, Math.max(0, u))) * 4;
    return (src[i] << 16) | (src[i + 1] << 8) | src[i + 2];
  };
  const bad = [];
  const w = right - left, h = bottom - top;
  for (let y = top; y < bottom && bad.length < 8; y++) {
    const v = Math.floor((y + 0.5 - top) * 400 / h);
    for (let x = left; x < right; x++) {
      const u = Math.floor((x + 0.5 - left) * 720 / w), c = at(x, y);
      let near = false;
      for (let dv = -1; dv <= 1 && !near; dv++) for (let du = -1; du <= 1 && !near; du++) near = frame(u + du, v + dv) === c;
      if (!near) {
        bad.push(`device pixel (${x},${y}) is ${c.toString(16)}, not of the frame near (${u},${v})`);
        break;
      }
    }
  }
  const ring = [];
  for (let x = left; x < right; x++) ring.push([x, top - 1], [x, bottom]);
  for (let y = top; y < bottom; y++) ring.push([left - 1, y], [right, y]);
  for (const [x, y] of ring) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
    if (at(x, y) !== 0) {
      bad.push(`device pixel (${x},${y}) beside the screen is ${at(x, y).toString(16)}`);
      break;
    }
  }
  return bad;
}

test('at every device pixel ratio the picture covers its box exactly', async () => {
  await game.until(['key'], 1, 20000);
  for (const [i, selector] of ['#screen', '[data-key="49"]', '[data-key="13"]'].entries()) {
    await game.until(['key', 'line'], i + 1, 20000);
    await game.tap(selector);
  }
  await game.until(['line'], 4, 20000);  // the table, at the bet
  // The blinking cursor is a layer of its own over the frame: out of the way here.
  await game.page.addStyleTag({ content: '#cursor { visibility: hidden; }' });
  for (const ratio of RATIOS) {
    await game.page.setViewport({ width: 915, height: 412, hasTouch: true, isMobile: true, isLandscape: true,
      deviceScaleFactor: ratio });
    await game.page.waitForFunction((k) => devicePixelRatio === k, {}, ratio);
    await new Promise((r) => setTimeout(r, 200));
    const png = await game.page.screenshot({ encoding: 'base64' });
    assert.deepEqual(await game.page.evaluate(strayPixels, png), [], `at ${ratio}`);
  }
  assert.deepEqual(game.errors, []);
});
